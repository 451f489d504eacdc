// Finding the user's scene collection folders in a temporary home, with the
// environment put back afterwards.
#include "core/SceneCollectionFolders.h"

#include "core/HostPaths.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

using namespace tessary;
using namespace tessary::test;
using platform::testing::ScopedEnvironmentVariable;

namespace {

std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

// The host's variables all point into a fresh folder, so that only what a
// test makes there can be found.
class TemporaryHome
{
public:
    // HOME and APPDATA are both set on every host, so the same class serves each platform.
    // XDG_CONFIG_HOME gets no value, because a value from the developer's own session would lead
    // the search out of the temporary home.
    TemporaryHome()
        : m_home(u"HOME", u16(m_folder.path())), m_config(u"XDG_CONFIG_HOME", std::nullopt),
          m_appData(u"APPDATA", u16(QDir::toNativeSeparators(
                                    m_folder.filePath(QStringLiteral("AppData/Roaming"))))),
          m_user(u"USERNAME", u"tessary-test-user-without-profile")
    {}

    // A folder inside the home, created; relative has slashes.
    QString make(const QString &relative) const
    {
        // The tests compare these paths as plain strings with the ones found, so they need the
        // host's own separators.
        return QDir::toNativeSeparators(m_folder.makeFolder(relative));
    }
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        return QDir::toNativeSeparators(m_folder.write(relative, bytes));
    }
    // The usual OBS Studio configuration folder of this host, relative.
    static QString config()
    {
#if defined(_WIN32)
        return QStringLiteral("AppData/Roaming/obs-studio");
#elif defined(__APPLE__)
        return QStringLiteral("Library/Application Support/obs-studio");
#else
        return QStringLiteral(".config/obs-studio");
#endif
    }

private:
    // The folder must stay the first member: the variables below are initialised from its path.
    // Members are destroyed in reverse, so the environment is also put back before the folder
    // goes.
    TempFolder m_folder;
    ScopedEnvironmentVariable m_home;
    ScopedEnvironmentVariable m_config;
    ScopedEnvironmentVariable m_appData;
    ScopedEnvironmentVariable m_user;
};

// Gives the text of a global.ini that names the folder for profiles and collections alike. The
// path goes in as it is, without escaping backslashes.
QString movedTo(const QString &folder)
{
    return QStringLiteral("[General]\nFirstRun=true\n\n[Locations]\nProfiles=%1\n"
                          "SceneCollections=%1\n")
        .arg(folder);
}

TEST(SceneCollectionFolders, NoneAtAllLeavesTheDefaultForDialogsAndSaving)
{
    TemporaryHome home;
    // The home is not empty, yet nothing in it is a collection folder.
    home.make(QStringLiteral("unrelated"));
    const HostPaths paths = HostPaths::ofThisHost();
    EXPECT_TRUE(paths.collectionFolders.isEmpty());
    EXPECT_EQ(paths.openDialogFolder(), paths.sceneCollectionFolder);
    EXPECT_TRUE(paths.sceneCollectionFolder.endsWith(
        QDir::toNativeSeparators(QStringLiteral("obs-studio/basic/scenes"))));
    // The loaded file lies in a folder that is not among the known ones, here because there are
    // none, so saving falls back to the default.
    EXPECT_EQ(paths.saveFolderFor(home.write(QStringLiteral("x/Show.json"), "{}")),
              paths.sceneCollectionFolder);
}

TEST(SceneCollectionFolders, TheUsualFolderComesFirst)
{
    TemporaryHome home;
    const QString own = home.make(TemporaryHome::config() + QStringLiteral("/basic/scenes"));
#if defined(__linux__)
    const QString flatpak =
        home.make(QStringLiteral(".var/app/com.obsproject.Studio/config/obs-studio/basic/scenes"));
    // The order is part of the result: dialogs open in the first folder, so the ordinary one has
    // to come before the Flatpak's.
    EXPECT_EQ(findCollectionFolders(),
              (CollectionFolders{{own, CollectionFolderKind::Ordinary},
                                 {flatpak, CollectionFolderKind::Flatpak}}));
    // The Flatpak's alone is found as well.
    QDir(own).removeRecursively();
    EXPECT_EQ(findCollectionFolders(),
              (CollectionFolders{{flatpak, CollectionFolderKind::Flatpak}}));
#else
    EXPECT_EQ(findCollectionFolders(), (CollectionFolders{{own, CollectionFolderKind::Ordinary}}));
#endif
}

#if defined(__linux__)
TEST(SceneCollectionFolders, XdgConfigHomeMovesTheUsualFolder)
{
    TemporaryHome home;
    const QString elsewhere = home.make(QStringLiteral("xdg/obs-studio/basic/scenes"));
    // This folder exists as well, and its absence from the result shows that the variable replaces
    // .config and does not add to it.
    home.make(QStringLiteral(".config/obs-studio/basic/scenes"));
    // Lies over the variable that home has already cleared. Being declared later it is destroyed
    // first, so the two restore their values in the right order.
    ScopedEnvironmentVariable config(u"XDG_CONFIG_HOME", u16(home.make(QStringLiteral("xdg"))));
    EXPECT_EQ(findCollectionFolders(),
              (CollectionFolders{{elsewhere, CollectionFolderKind::Ordinary}}));
}
#endif

TEST(SceneCollectionFolders, GlobalIniCanNameAMovedFolderEitherWay)
{
    struct Case
    {
        const char *what;
        QString entryFolder;   // relative to the home; created
        QString collectionsIn; // relative; a collection is written there
        QString expected;      // relative; empty: no moved folder
    };
    const QString config = TemporaryHome::config();
    // The entry may name the scenes folder or a folder above it: for "Data" the collection lies in
    // Data/basic/scenes, and that deeper folder is the one expected. An existing folder counts
    // even without a collection. A folder that is gone adds nothing, and the usual folder named
    // again is not listed twice.
    const std::vector<Case> cases = {
        {"the scenes folder itself", "Streams", "Streams", "Streams"},
        {"a folder holding basic/scenes", "Data", "Data/basic/scenes", "Data/basic/scenes"},
        {"an empty scenes folder", "Empty", {}, "Empty"},
        {"a folder that is gone", {}, {}, {}},
        {"the usual folder again", config + "/basic/scenes", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryHome home;
        const QString own = home.make(config + QStringLiteral("/basic/scenes"));
        // The parent is created and the last part is not, so the entry is a well-formed path to
        // nothing.
        const QString entry = c.entryFolder.isEmpty() ? home.make(QStringLiteral("x")) + "/gone"
                                                      : home.make(c.entryFolder);
        if (!c.collectionsIn.isEmpty())
            home.write(c.collectionsIn + QStringLiteral("/Show.json"), "{}");
        // The file lies in the usual configuration folder even when the collections have moved,
        // since that is where the entry is looked up.
        home.write(config + QStringLiteral("/global.ini"), movedTo(entry).toUtf8());

        CollectionFolders expected;
        // A moved folder comes before the ordinary one, so it is also the one that dialogs open
        // in.
        if (!c.expected.isEmpty())
            expected.push_back({home.make(c.expected), CollectionFolderKind::Moved});
        expected.push_back({own, CollectionFolderKind::Ordinary});
        EXPECT_EQ(findCollectionFolders(), expected);
    }
}

TEST(SceneCollectionFolders, ABrokenOrMissingGlobalIniLeavesTheUsualFolder)
{
    // A key of the right name under [General] does not count, nor does an empty value. The last
    // row's bytes are null, not merely empty, and that marks the case without a file.
    const std::vector<std::pair<const char *, QByteArray>> files = {
        {"binary", QByteArray("\xff\xfe[[[Locations\x00\x01=\n\x80", 16)},
        {"no Locations", "[General]\nSceneCollections=/somewhere\n"},
        {"empty value", "[Locations]\nSceneCollections=\n"},
        {"a folder, not a file", {}},
    };
    for (const auto &[what, bytes] : files) {
        SCOPED_TRACE(what);
        TemporaryHome home;
        const QString own = home.make(TemporaryHome::config() + QStringLiteral("/basic/scenes"));
        // A folder named global.ini exists but cannot be read as a file, which must end like a
        // missing one.
        if (bytes.isNull())
            home.make(TemporaryHome::config() + QStringLiteral("/global.ini"));
        else
            home.write(TemporaryHome::config() + QStringLiteral("/global.ini"), bytes);
        EXPECT_EQ(findCollectionFolders(),
                  (CollectionFolders{{own, CollectionFolderKind::Ordinary}}));
    }
}

TEST(SceneCollectionFolders, TheEntryIsReadAsOBSStudioWritesIt)
{
    TempFolder config;
    // Covers both line endings, a byte order mark before the first section, spaces around the
    // value and quotes around a path. The literal with \xBC is split because a hex escape takes
    // every hex digit that follows, and the "c" of "cke" is one.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        // A backslash is no escape: QSettings would lose these.
        {"[Locations]\r\nSceneCollections=C:\\Users\\Bob\\OBS Data\\scenes\r\n",
         "C:\\Users\\Bob\\OBS Data\\scenes"},
        {"\xEF\xBB\xBF[Locations]\nSceneCollections = /home/zo\xC3\xAB/St\xC3\xBC"
         "cke \n",
         QStringLiteral("/home/zo\u00EB/St\u00FCcke")},
        {"[Locations]\nSceneCollections=\"/quoted path\"\n", "/quoted path"},
        {"[Other]\nSceneCollections=/no\n[Locations]\nProfiles=/p\n", {}},
    };
    for (const auto &[bytes, expected] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        // The same file is overwritten for each case, so only one entry exists at a time.
        config.write(QStringLiteral("global.ini"), bytes);
        EXPECT_EQ(sceneCollectionsEntry(config.path()), expected);
    }
}

TEST(HostPaths, ANewCollectionIsSavedWhereTheLoadedOneCameFrom)
{
    struct Case
    {
        PathStyle style;
        CollectionFolders folders;
        QString loaded;
        QString expected;
    };
    const CollectionFolders windows = {
        {"C:\\Users\\Bob\\AppData\\Roaming\\obs-studio\\basic\\scenes",
         CollectionFolderKind::Ordinary},
        {"D:\\OBS", CollectionFolderKind::Moved}};
    const CollectionFolders posix = {
        {"/home/b/.config/obs-studio/basic/scenes", CollectionFolderKind::Ordinary},
        {"/home/b/.var/app/com.obsproject.Studio/config/obs-studio/"
         "basic/scenes",
         CollectionFolderKind::Flatpak}};
    // The collection must lie directly in a known folder: D:\OBS\old\Show.json is one level too
    // deep and gets the first folder. The file's extension plays no part, as the .bak row shows.
    // Without any known folder the default remains.
    const std::vector<Case> cases = {
        {PathStyle::Windows, windows, "D:\\OBS\\Show.json", "D:\\OBS"},
        {PathStyle::Windows, windows, "d:\\obs\\Show.json", "D:\\OBS"}, // case does not matter
        {PathStyle::Windows, windows, "D:\\OBS\\old\\Show.json", windows[0].path},
        {PathStyle::Windows, windows, "E:\\Show.json", windows[0].path},
        {PathStyle::Posix, posix, posix[1].path + "/Show.json.bak", posix[1].path},
        {PathStyle::Posix, posix, "/HOME/b/.config/obs-studio/basic/scenes/S.json", posix[0].path},
        {PathStyle::Posix, {}, "/tmp/Show.json", "/default"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loaded.toStdString());
        // Filled by hand instead of through ofThisHost, so the Windows rows also run on Posix
        // hosts and the other way round.
        HostPaths paths;
        paths.style = c.style;
        paths.sceneCollectionFolder = QStringLiteral("/default");
        paths.collectionFolders = c.folders;
        EXPECT_EQ(paths.saveFolderFor(c.loaded), c.expected);
        // Opening ignores the loaded file and takes the first folder, while saving above follows
        // the file.
        EXPECT_EQ(paths.openDialogFolder(), c.folders.isEmpty() ? "/default" : c.folders[0].path);
    }
}

} // namespace
