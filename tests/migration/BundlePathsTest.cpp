// "./" values of a packed collection: resolved inside the bundle folder only.
#include "migration/BundlePaths.h"

#include "analysis/CollectionAnalysis.h"
#include "core/PathConversions.h"
#include "migration/Unpacking.h"
#include "support/PathStyles.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

using namespace tessary;

namespace {

// Relative values of a packed collection are turned into full paths at three levels here.
// bundlePathInside judges one value by its text alone, resolveBundlePaths rewrites an analysed
// collection held in memory, and unpackCollection works on a bundle that lies on the disk and
// saves the result. The later levels need an analysis or real files because they decide which
// strings count as paths and where links lead. UnpackTest supplies the folders for the last level
// and runs once for each path style.
TEST(BundlePaths, OnlyPathsThatStayInsideTheFolderAreResolved)
{
    const struct
    {
        const char *value;
        PathStyle style;
        const char *folder;
        // A ".." may cancel only a folder the value itself entered: "./a/./b/../c.png" drops b and
        // ends as /b/a/c.png, while the second ".." of "./a/../../x.png" would climb above the
        // bundle. A drive after "./", a bare "./" and a value without "./" are left too. A folder
        // ending in a separator gets no second one.
        const char *path; // empty: left as it is
    } cases[] = {
        {"./media/a.png", PathStyle::Posix, "/b", "/b/media/a.png"},
        {"./media/a.png", PathStyle::Windows, "E:\\Bundle\\", "E:\\Bundle\\media\\a.png"},
        {"./a/./b/../c.png", PathStyle::Posix, "/b/", "/b/a/c.png"},
        {"./../x.png", PathStyle::Posix, "/b", ""},
        {"./a/../../x.png", PathStyle::Windows, "E:\\B", ""},
        {"./C:\\x.png", PathStyle::Windows, "E:\\B", ""},
        {"./", PathStyle::Posix, "/b", ""},
        {"media/a.png", PathStyle::Posix, "/b", ""},
        {".//media//Bühne.png", PathStyle::Posix, "/b", "/b/media/Bühne.png"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(bundlePathInside(QString::fromUtf8(c.value), QString::fromUtf8(c.folder), c.style)
                      .toStdString(),
                  std::string(c.path))
            << c.value;
    }
}

TEST(BundlePaths, ResolvingKeepsTheEncodingAndEverythingElse)
{
    // The collection's name also starts with "./" but is no source setting, so it shows whether
    // the rewriting follows the analysis or merely searches the text. The three files stand for a
    // path inside the bundle, one that climbs out and one that was absolute from the start.
    const QByteArray json =
        R"({"name":"./not a path?","sources":[)"
        R"({"id":"image_source","name":"A","settings":{"file":"./media/Bühne.png"}},)"
        R"({"id":"image_source","name":"B","settings":{"file":"./../outside.png"}},)"
        R"({"id":"image_source","name":"C","settings":{"file":"/elsewhere/a.png"}}],)"
        R"("transitions":[]})";
    const QString bundleFile = QStringLiteral("/moved/bundle/show.json");
    // The same JSON runs without and with a UTF-8 byte order mark, since the held text must give
    // back the form it was loaded in.
    for (const QByteArray &bytes : {json, QByteArray("\xEF\xBB\xBF") + json}) {
        const HeldText text = HeldText::fromFileBytes(bytes);
        const AnalysisOutcome analysis =
            analyseCollection(text, PathStyle::Posix, inFolderOf(bundleFile, PathStyle::Posix, {}));
        ASSERT_TRUE(analysis.ok());
        const ResolvedBundle resolved = resolveBundlePaths(
            text, analysis.catalogue, QStringLiteral("/moved/bundle"), PathStyle::Posix);
        EXPECT_EQ(resolved.resolved, QStringList{"./media/Bühne.png"});
        EXPECT_EQ(resolved.leftAsIs, QStringList{"./../outside.png"});
        QByteArray saved = resolved.JSONfile.toFileBytes();
        // Exactly three bytes are cut, the length of the mark. Had the mark been lost in saving,
        // the cut would take {"n from the JSON and the parse check below would fail.
        if (bytes.startsWith("\xEF"))
            saved = saved.mid(3);
        QJsonParseError error;
        QJsonDocument::fromJson(saved, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(saved.contains("\"/moved/bundle/media/Bühne.png\""));
        EXPECT_TRUE(saved.contains("\"./../outside.png\""));
        EXPECT_TRUE(saved.contains("\"/elsewhere/a.png\""));
        EXPECT_TRUE(saved.contains("\"./not a path?\"")); // a name is no path
    }
}

// A bundle on this computer: its folder, the collection in it, and the
// user's collection folder beside it. In Windows style on a POSIX host the
// paths are names in the temporary folder, which is the working folder.
class UnpackTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A path of the foreign style is only a relative name to this host, so it reaches the
        // temporary folder only while that is the working folder.
        if (style != hostPathStyle())
            workingFolder.emplace(tmp.path());
    }

    // Gives the path as the tested code sees it. With the foreign style "bundle/media/logo.png"
    // becomes E:\bundle\media\logo.png, otherwise it is a full path below the temporary folder.
    QString place(const QString &relative) const
    {
        if (style == hostPathStyle())
            return QDir::toNativeSeparators(tmp.filePath(relative));
        return QStringLiteral("E:\\") + QString(relative).replace(u'/', u'\\');
    }
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = place(relative);
        // QDir::filePath returns an absolute path unchanged and puts a relative one below the
        // folder, so this line serves both styles.
        const QString host = QDir(tmp.path()).filePath(path);
        QDir().mkpath(QFileInfo(host).absolutePath());
        QFile file(host);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    const PathStyle style = GetParam();
    test::TempFolder tmp;
    // Declared after tmp and therefore destroyed before it: the working folder is given up while
    // the temporary folder still exists.
    std::optional<test::WorkingFolder> workingFolder;
};

// Only the paths the analysis reads are rewritten: a text that starts with
// "./" stays a text. And "inside" is judged on the disk: a link in the
// bundle that leads out of it is left as it is.
TEST_P(UnpackTest, RewritesOnlyTheReadPathsThatReallyLieInsideTheBundle)
{
    const QString logo = write("bundle/media/logo.png", "png");
    write("outside/notes.txt", "notes");
    // A foreign style has no links to follow; QFile::link makes an ordinary
    // shortcut file on Windows.
#ifdef _WIN32
    const bool links = false;
#else
    const bool links = style == hostPathStyle();
#endif
    if (links)
        ASSERT_TRUE(QFile::link("../../outside/notes.txt", tmp.filePath("bundle/media/notes.txt")));
    else
        write("bundle/media/notes.txt", "notes");
    // The cue's "./start-the-show now" is a text setting and the notes' "./media/notes.txt" a file
    // setting, in sources of the same kind. Only the setting tells them apart.
    const QString bundleFile = write("bundle/Show (packed 2024.1.2.3.4.5).json", R"({
    "name": "Show",
    "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "./media/logo.png"}},
        {"id": "text_gdiplus_v3", "name": "Cue", "settings": {"text": "./start-the-show now"}},
        {"id": "text_gdiplus_v3", "name": "Notes",
         "settings": {"read_from_file": true, "file": "./media/notes.txt"}}
    ],
    "transitions": []
})");
    const QString scenes = place("scenes");
    QDir().mkpath(QDir(tmp.path()).filePath(scenes));
    const HeldText packed =
        HeldText::fromFileBytes(test::readAll(QDir(tmp.path()).filePath(bundleFile)));

    const UnpackOutcome unpacked =
        unpackCollection(bundleFile, packed, scenes, {2024, 3, 7, 9, 5, 3, 0}, style);
    ASSERT_TRUE(unpacked.ok()) << unpacked.failure.toStdString();
    const QString text = unpacked.JSONfile.text();
    // The quotes make this a check of the whole JSON value. The path is expected in the form
    // WindowsToUnix gives for the style, not as write() returned it.
    EXPECT_TRUE(text.contains("\"" + WindowsToUnix(logo, style) + "\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"./start-the-show now\""));
    if (links) {
        EXPECT_EQ(unpacked.resolved, QStringList{"./media/logo.png"});
        EXPECT_EQ(unpacked.leftAsIs, QStringList{"./media/notes.txt"});
        EXPECT_TRUE(text.contains("\"./media/notes.txt\""));
    } else {
        // Both lists are compared with their order, which is that of the sources in the
        // collection.
        EXPECT_EQ(unpacked.resolved, (QStringList{"./media/logo.png", "./media/notes.txt"}));
        EXPECT_TRUE(unpacked.leftAsIs.isEmpty());
    }
    // Saving is reported apart from ok(), with its own message, so a text that resolved well could
    // still have failed to reach the scenes folder.
    EXPECT_TRUE(unpacked.saved) << unpacked.saveError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothStyles, UnpackTest, test::bothPathStyles(), test::pathStyleName);

} // namespace
