// What stays where it is when a show moves: the pure rules in both path
// styles, the folder count with its early stop, and the analysis that puts
// the reasons on the rows.
#include "analysis/KeptInPlace.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/StatusLine.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// The style is passed to each rule explicitly, so the cases for both systems run on any host.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

struct InstallationCase
{
    PathStyle style;
    const char *path;
    bool insideObs;
};

TEST(KeptInPlace, FilesOfAnObsStudioInstallationAreKnownInBothPathStyles)
{
    // The false cases mark the edges of the rule. The data folder itself is not inside the
    // installation, and a name must match whole: database is not data, obsidian is not obs. A data
    // folder under Videos does not count, nor do the settings under AppData. /usr/share/obs is not
    // recognised below a home folder, though it is below a snap. The Windows cases match in any
    // letter case and with either slash.
    const InstallationCase cases[] = {
        {W,
         R"(C:\Program Files\obs-studio\data\obs-plugins\frontend-tools\scripts\clock-source.lua)",
         true},
        {W, R"(c:\program files\OBS-Studio\DATA\obs-plugins\obs-filters\LUTs\warm.cube)", true},
        {W, R"(D:\Apps\obs-studio\data\obs-studio\images\overlay.png)", true},
        {W, R"(C:\Program Files (x86)\Steam\steamapps\common\OBS Studio\data\x.png)", true},
        {W, "C:/Program Files/obs-studio/data/obs-plugins/x.lua", true},
        {W, R"(C:\Program Files\obs-studio\data)", false},
        {W, R"(C:\Users\me\AppData\Roaming\obs-studio\basic\scenes\Show.json)", false},
        {W, R"(C:\Users\me\obs-studio\database\x.png)", false},
        {W, R"(C:\Users\me\Videos\data\clip.mp4)", false},
        {P, "/usr/share/obs/obs-plugins/frontend-tools/scripts/clock-source.lua", true},
        {P, "/usr/local/share/obs/obs-plugins/obs-filters/LUTs/warm.cube", true},
        {P, "/app/share/obs/obs-plugins/frontend-tools/scripts/clock-source.lua", true},
        {P, "/snap/obs-studio/current/usr/share/obs/x.png", true},
        {P, "/Applications/OBS.app/Contents/Resources/data/obs-plugins/x.lua", true},
        {P, "/Applications/obs.app/contents/resources/x.png", true},
        {P, "/usr/share/obsidian/x.png", false},
        {P, "/home/me/usr/share/obs/x.png", false},
        {P, "/usr/share/obs", false},
        {P, "/home/me/scripts/clock-source.lua", false},
    };
    for (const InstallationCase &c : cases)
        EXPECT_EQ(isInsideObsInstallation(QString::fromUtf8(c.path), c.style), c.insideObs)
            << c.path;
}

TEST(KeptInPlace, FurtherInstallationFoldersCountWhole)
{
    // This root ends in a slash and the Windows one below does not; both must work. Files below a
    // root count without a data folder between, but the root itself does not. obsolete and
    // Portable OBS2 begin with the letters of a root's last folder and must not match.
    const QStringList posixRoots{"/opt/obs/share/obs/"};
    EXPECT_TRUE(isInsideObsInstallation("/opt/obs/share/obs/scripts/a.lua", P, posixRoots));
    EXPECT_FALSE(isInsideObsInstallation("/opt/obs/share/obsolete/a.lua", P, posixRoots));
    EXPECT_FALSE(isInsideObsInstallation("/opt/obs/share/obs", P, posixRoots));
    const QStringList windowsRoots{R"(E:\Portable OBS)"};
    EXPECT_TRUE(isInsideObsInstallation(R"(e:\portable obs\scripts\a.lua)", W, windowsRoots));
    EXPECT_TRUE(isInsideObsInstallation("E:/Portable OBS/a.lua", W, windowsRoots));
    EXPECT_FALSE(isInsideObsInstallation(R"(E:\Portable OBS2\a.lua)", W, windowsRoots));
}

struct FolderCase
{
    PathStyle style;
    const char *folder;
    bool keptBack;
};

TEST(KeptInPlace, RootsHomeAndItsStandardFoldersNeverMove)
{
    // The personal folders are handed in, not asked of the system, so the results do not depend on
    // who runs the test.
    const QStringList windowsPersonal{R"(C:\Users\me)", R"(C:\Users\me\Documents)",
                                      R"(C:\Users\me\Downloads)"};
    const QStringList posixPersonal{"/home/me", "/home/me/Documents", "/home/me/Downloads"};
    const FolderCase cases[] = {
        {W, R"(C:\)", true},
        {W, "C:", true},
        {W, R"(\\server\share\)", true},
        {W, R"(C:\Users\me\)", true},
        {W, R"(c:\users\me\documents)", true},
        {W, "C:/Users/me/Downloads/", true},
        {W, R"(C:\Users\me\Documents\overlay\)", false},
        {W, R"(\\server\share\overlays\)", false},
        {W, R"(C:\Users\)", false},
        {P, "/", true},
        {P, "/home/me/", true},
        {P, "/home/me/Downloads", true},
        {P, "/home/me/Downloads/overlay/", false},
        {P, "/home/Me/", false},
        {P, "/home/", false},
    };
    for (const FolderCase &c : cases) {
        const QStringList &personal = c.style == W ? windowsPersonal : posixPersonal;
        EXPECT_EQ(isRootOrPersonalFolder(QString::fromUtf8(c.folder), c.style, personal),
                  c.keptBack)
            << c.folder;
    }
}

TEST(KeptInPlace, TheTallyStopsAtTheFirstFilePastALimit)
{
    struct Case
    {
        std::vector<quint64> sizes;
        // Counts the call that was refused as well: with five files of one byte and a limit of
        // three files, the fourth call returns false, giving 4.
        int addsBeforeStop; // -1: never stops
    };
    // Three files and 100 bytes. Reaching a limit is still allowed; going past it is not.
    const FolderLimits limits{3, 100};
    const Case cases[] = {
        {{10, 10, 10}, -1},   // three files: at the file limit
        {{1, 1, 1, 1, 1}, 4}, // the fourth file passes it
        {{60, 40}, -1},       // 100 bytes: at the byte limit
        {{60, 41, 1}, 2},     // the second file passes it
        {{101}, 1},
    };
    for (const Case &c : cases) {
        FolderTally tally(limits);
        int stoppedAt = -1;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            // add returns false for the file that passes a limit, so the caller can stop there
            // without looking at the rest. For sizes 60, 41 and 1 the sum is 101 at index 1, so
            // stoppedAt becomes 2.
            if (!tally.add(c.sizes[i])) {
                stoppedAt = int(i) + 1;
                break;
            }
        }
        EXPECT_EQ(stoppedAt, c.addsBeforeStop);
        // The tally must still know the outcome after the loop has ended, whether or not it was
        // stopped.
        EXPECT_EQ(tally.withinLimits(), c.addsBeforeStop < 0);
    }
}

TEST(KeptInPlace, AFolderIsCountedWithItsSubfoldersButNotThroughLinks)
{
    TempFolder tmp;
    // The page folder holds three files of 6, 3 and 3 bytes, 12 in all, at three different depths.
    // The limits below are set around these two numbers.
    tmp.write("page/index.html", "<html>");
    tmp.write("page/css/a.css", "css");
    tmp.write("page/img/sub/b.png", "png");
    // Three more files of one byte each, reached from the page folder through the link alone.
    // Following it would give six files and break the limit of three.
    tmp.write("elsewhere/1", "1");
    tmp.write("elsewhere/2", "2");
    tmp.write("elsewhere/3", "3");
#ifndef _WIN32
    // (On Windows QFile::link makes a shortcut, which is a file like any other.)
    ASSERT_TRUE(QFile::link(tmp.filePath("elsewhere"), tmp.filePath("page/linked")));
#endif

    const QString page = tmp.filePath("page");
    EXPECT_EQ(measureFolder(page, {3, 100}), FolderFit::Fits);
    EXPECT_EQ(measureFolder(page, {2, 100}), FolderFit::TooLarge);
    // 12 bytes are more than 10, so the byte limit alone refuses the folder here; the next line
    // raises it to 14 and the folder fits.
    EXPECT_EQ(measureFolder(page, {3, 10}), FolderFit::TooLarge);
    EXPECT_EQ(measureFolder(page, {3, 14}), FolderFit::Fits);
    // A folder that does not exist must not pass for an empty one that fits.
    EXPECT_EQ(measureFolder(tmp.filePath("none"), {3, 100}), FolderFit::Unreadable);
}

// A collection with a page, a script, a text source, OBS Studio's own script
// and LUT, and a page in a folder that is too large.
class KeepingAnalysis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // that was not made.
        ASSERT_TRUE(tmp.isValid());
        // Both folders lie in the temporary folder, so the rules apply to files the tests can
        // really write, and the user's own home and installation play no part.
        rules.personalFolders << tmp.filePath("home");
        rules.obsInstallations << tmp.filePath("obs");
        rules.limits = {3, 1000};
    }

    Catalogue analyse(const QJsonArray &sources, const QJsonArray &scripts = {})
    {
        QJsonObject root{{"name", "Show"}, {"sources", sources}, {"transitions", QJsonArray()}};
        // The modules member is added just when there are scripts, so a collection without any is
        // analysed without that member.
        if (!scripts.isEmpty())
            root.insert("modules", QJsonObject{{"scripts-tool", scripts}});
        AnalysisControl control;
        control.keepRules = rules;
        const AnalysisOutcome outcome = analyseCollection(
            HeldText::fromFileBytes(QJsonDocument(root).toJson()), hostPathStyle(), control);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        return outcome.catalogue;
    }

    static QJsonObject page(const QString &name, const QString &path)
    {
        return source("browser_source", name, {{"is_local_file", true}, {"local_file", path}});
    }

    // Rows hold native separators, so the path is converted before comparing. The pointer leads
    // into c and is good as long as c is. A missing row is reported here and gives null, which the
    // caller has to check before using it.
    const TSource *rowFor(const Catalogue &c, const QString &path) const
    {
        for (const TSource &r : c.SourceList) {
            if (r.Filename == QDir::toNativeSeparators(path))
                return &r;
        }
        ADD_FAILURE() << "no row for " << path.toStdString();
        return nullptr;
    }

    TempFolder tmp;
    KeepRules rules;
};

TEST_F(KeepingAnalysis, EachRowLearnsWhetherItMovesWithItsFolderOrStaysWhereItIs)
{
    // With the style sheet written next, this folder has two files, within the limit of three, so
    // the page can move together with its folder.
    const QString overlay = tmp.write("show/overlay/index.html", "<html>");
    tmp.write("show/overlay/css/a.css", "css");
    // The script has a folder of its own name beside it, and its row is expected to move with a
    // folder as well.
    const QString timer = tmp.write("show/scripts/timer.lua", "lua");
    tmp.write("show/scripts/timer/state.txt", "0");
    // The page and the three files written next make four, one more than the limit allows.
    const QString big = tmp.write("show/big/page.html", "<html>");
    for (const char *name : {"1", "2", "3"})
        tmp.write(QStringLiteral("show/big/") + name, "x");
    // This page lies directly in a personal folder. Its folder holds a single file, yet the
    // expected reason is FolderTooLarge: the rows use that one reason for both cases.
    const QString personal = tmp.write("home/readme.html", "<html>");
    const QString nowPlaying = tmp.write("show/np.txt", "song");
    // The two files of the installation lie straight under the root given in the rules, with no
    // data folder, so that root is what identifies them.
    const QString obsScript = tmp.write("obs/scripts/clock-source.lua", "lua");
    const QString obsLut = tmp.write("obs/LUTs/warm.cube", "lut");
    const QString logo = tmp.write("show/logo.png", "png");

    QJsonObject textSource =
        source("text_ft2_source", "Now playing", {{"from_file", true}, {"text_file", nowPlaying}});
    QJsonObject lut = source("image_source", "Logo", {{"file", logo}});
    // The LUT belongs to a filter inside the image source. It gets a row of its own, and being
    // kept must not affect the row of the logo.
    lut.insert("filters",
               QJsonArray{QJsonObject{{"id", "clut_filter"},
                                      {"name", "Warm"},
                                      {"settings", QJsonObject{{"image_path", obsLut}}}}});
    const Catalogue c = analyse(
        {page("Overlay", overlay), page("Big", big), page("Personal", personal), textSource, lut},
        {QJsonObject{{"path", timer}}, QJsonObject{{"path", obsScript}}});

    struct Expect
    {
        QString path;
        KeptReason kept;
        bool movesWithFolder;
    };
    const Expect expected[] = {
        {logo, KeptReason::None, false},
        {overlay, KeptReason::None, true},
        {big, KeptReason::FolderTooLarge, false},
        {personal, KeptReason::FolderTooLarge, false},
        {nowPlaying, KeptReason::WrittenByAnotherProgram, false},
        {obsLut, KeptReason::PartOfObs, false},
        {timer, KeptReason::None, true},
        {obsScript, KeptReason::PartOfObs, false},
    };
    // Five sources, the LUT of the filter and two scripts make eight rows. The loop below looks up
    // expected rows only, so this count is what catches an extra one.
    ASSERT_EQ(c.SourceCount(), int(std::size(expected)));
    for (const Expect &e : expected) {
        const TSource *r = rowFor(c, e.path);
        // Ends the test before a null row is used.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Kept, e.kept) << e.path.toStdString();
        EXPECT_EQ(r->MovesWithFolder, e.movesWithFolder) << e.path.toStdString();
        // What stays where it is starts excluded.
        EXPECT_EQ(r->ExludeFromMigration, e.kept != KeptReason::None) << e.path.toStdString();
    }
}

TEST_F(KeepingAnalysis, OnlyAMissingFileOfTheFirstKindsBlocksAMigration)
{
    // This folder is not created, so each file named below is missing. The slash at the end lets
    // file names be added directly.
    const QString gone = tmp.filePath("gone/");
    QJsonObject withFilters = source("image_source", "Logo", {{"file", gone + "logo.png"}});
    withFilters.insert(
        "filters",
        QJsonArray{QJsonObject{{"id", "mask_filter"},
                               {"name", "Mask"},
                               {"settings", QJsonObject{{"image_path", gone + "mask.png"}}}}});
    // A stinger set on a scene item, as against the one in the collection's transitions below. A
    // missing video blocks a migration in the second place but not in this one.
    const QJsonObject stingerItem{
        {"name", "Logo"},
        {"show_transition",
         QJsonObject{{"id", "obs_stinger_transition"},
                     {"transition", QJsonObject{{"path", gone + "item-wipe.webm"}}}}}};
    const QJsonObject withItems =
        source("scene", "Main", QJsonObject{{"items", QJsonArray{stingerItem}}});
    QJsonObject stingerWithMatte = stinger("Wipe", gone + "wipe.webm");
    // toObject gives a copy, so the changed settings have to be put back with the insert below;
    // otherwise the matte would not reach the collection.
    QJsonObject matteSettings = stingerWithMatte["settings"].toObject();
    matteSettings.insert("track_matte_enabled", true);
    matteSettings.insert("track_matte_layout", 2);
    matteSettings.insert("track_matte_path", gone + "matte.webm");
    stingerWithMatte.insert("settings", matteSettings);

    // Put together here and not through analyse, which leaves the list of transitions empty and
    // returns the catalogue without the outcome that statusLineFor needs.
    const QJsonObject root{
        {"name", "Show"},
        {"sources",
         QJsonArray{
             withItems, withFilters, page("Page", gone + "index.html"),
             source("text_gdiplus", "Text", {{"read_from_file", true}, {"file", gone + "t.txt"}}),
             source("ffmpeg_source", "Clip", {{"local_file", gone + "clip.mp4"}}),
             source("vlc_source", "Playlist", {{"playlist", pathList({gone + "v.mkv"})}}),
             source("slideshow", "Slides", {{"files", pathList({gone + "s.png"})}})}},
        {"transitions", QJsonArray{stingerWithMatte}},
        {"modules",
         QJsonObject{{"scripts-tool", QJsonArray{QJsonObject{{"path", gone + "x.lua"}}}}}}};
    AnalysisControl control;
    control.keepRules = rules;
    const AnalysisOutcome outcome = analyseCollection(
        HeldText::fromFileBytes(QJsonDocument(root).toJson()), hostPathStyle(), control);
    ASSERT_TRUE(outcome.ok());
    const Catalogue &c = outcome.catalogue;

    // The main files of image, media, playlist and slideshow sources and of the collection's
    // stinger. Masks, mattes, pages, text files, scripts and stingers of scene items are in the
    // second list.
    const QStringList blocking{"logo.png", "clip.mp4", "v.mkv", "s.png", "wipe.webm"};
    const QStringList later{"mask.png", "item-wipe.webm", "index.html",
                            "t.txt",    "matte.webm",     "x.lua"};
    ASSERT_EQ(c.SourceCount(), int(blocking.size() + later.size()));
    for (const TSource &r : c.SourceList) {
        // The file name without its folder. The names in both lists differ, so each one identifies
        // its row.
        const QString name = r.OBSFilePart;
        EXPECT_FALSE(r.Valid);
        EXPECT_EQ(r.BlocksWhenMissing, blocking.contains(name)) << name.toStdString();
        // A name in neither list would pass the check above as a row that does not block, so it is
        // refused here.
        EXPECT_TRUE(blocking.contains(name) || later.contains(name)) << name.toStdString();
    }
    // The status line still counts every missing file.
    EXPECT_EQ(c.ErrorCount(), 11);
    // Five of the eleven missing files block: the length of the first list. ErrorCount takes both
    // lists together, 5 + 6.
    EXPECT_EQ(c.BlockingErrorCount(), 5);
    EXPECT_EQ(statusLineFor(outcome).text, "11 errors found");
}

TEST(KeptInPlaceWindowsPaths, OBSStudiosOwnFilesAreKeptWhereverTheAnalysisRuns)
{
    // In Windows style on a POSIX host a path is one name in the working
    // folder; the rule reads the path alone.
    TempFolder tmp;
    // Declared after tmp, and so destroyed before it.
    WorkingFolder here(tmp.path());
    // The paths are written with forward slashes, as the collection has them; the rows are
    // expected to show them with backslashes.
    const QJsonArray sources{
        source("image_source", "Own", {{"file", "C:/Program Files/obs-studio/data/x.png"}}),
        source("image_source", "Mine", {{"file", "C:/Media/x.png"}})};
    const QJsonObject root{
        {"name", "Show"},
        {"sources", sources},
        {"transitions", QJsonArray()},
        {"modules", QJsonObject{{"scripts-tool", QJsonArray{QJsonObject{
                                                     {"path", "C:/Program Files/obs-studio/data/"
                                                              "obs-plugins/frontend-tools/scripts/"
                                                              "clock-source.lua"}}}}}}};
    AnalysisControl control;
    // The rules as KeepRules starts out, with no installation folder added by the test, so OBS
    // Studio's files have to be known from their paths.
    control.keepRules = KeepRules{};
    // The Windows style is given outright where the tests above pass hostPathStyle(), so the paths
    // are read the same way on any host.
    const AnalysisOutcome outcome = analyseCollection(
        HeldText::fromFileBytes(QJsonDocument(root).toJson()), PathStyle::Windows, control);
    ASSERT_TRUE(outcome.ok());
    const Catalogue &c = outcome.catalogue;
    ASSERT_EQ(c.SourceCount(), 3);
    // Rows are numbered from 1: the two sources in their order, then the script.
    EXPECT_EQ(c.SourceList[1].Kept, KeptReason::PartOfObs);
    EXPECT_EQ(c.SourceList[1].Filename, R"(C:\Program Files\obs-studio\data\x.png)");
    // The counterpart: an ordinary file on the same drive, with the same name, is not claimed by
    // the rule.
    EXPECT_EQ(c.SourceList[2].Kept, KeptReason::None);
    EXPECT_EQ(c.SourceList[3].Kept, KeptReason::PartOfObs);
    EXPECT_TRUE(c.SourceList[3].ExludeFromMigration);
}

} // namespace
