/*
 * Pins the text report built from a Catalogue, line by line and blank by blank. The tests fill a
 * Catalogue by hand through scene() and row(), pass it to MakeReport with a file name, a text
 * encoding and a path style, and compare the lines and the folder and type lists that come back.
 * The status lines follow the flags set in the rows, so the paths need not exist. Because the path
 * style is an argument, Windows and POSIX rules are both tested on any system. WriteReport must
 * hand the same lines to a callback.
 */
#include "report/AnalysisReport.h"

#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace tessary {
namespace {

const QString kSep = QString(84, QLatin1Char('='));
// A blank report line holds one space. It is not an empty string, so comparing with an empty one
// would fail.
const QString kBlank = QStringLiteral(" ");

// The items are added in the order given, which is the order the report lists them in below the
// scene.
TScene scene(const QString &name, const QStringList &items)
{
    TScene s;
    s.Name = name;
    for (const QString &item : items)
        s.Sources.add({item});
    return s;
}

// The valid flag is simply what the test claims about the file. NoAnswer keeps its starting value,
// so a test that needs it sets it afterwards.
TSource row(const QString &name, const QString &file, const QString &type, bool valid,
            const QString &scenes = {})
{
    TSource r;
    r.Name = name;
    r.Filename = file;
    r.SourceType = type;
    r.Valid = valid;
    r.Scenes = scenes;
    return r;
}

// The lines after the scene heading (and its blank line) up to the scene total.
QStringList sceneSection(const QStringList &lines)
{
    // Seven lines come first, at indexes 0 to 6: collection name, file name, blank, rule, heading,
    // rule, blank.
    const int first = 7;
    // The expression has to match a whole line, so the position found is that of the total itself,
    // and the slice ends just before it.
    const int total = int(lines.indexOf(QRegularExpression("Total number of scenes: \\d+")));
    return lines.mid(first, total - first);
}

// Camera is an item of the scene but has no source row. It therefore appears below its scene and
// nowhere in the status, folder or type sections.
TEST(AnalysisReport, ExampleCollectionLineByLine)
{
    Catalogue catalogue;
    catalogue.CollectionName = "Show";
    catalogue.SceneList.add(scene("Main", {"Logo", "Camera"}));
    catalogue.SourceList.add(row("Logo", R"(C:\Media\logo.png)", "image_source", true, "Main"));

    const AnalysisReport report =
        MakeReport(catalogue, R"(C:\Data\Show.json)", TextEncoding::Ansi, PathStyle::Windows);

    // One blank closes each scene and each item, and one more stands before the total, hence two
    // in a row there. Folders and types have no closing blank, so a single one precedes their
    // totals.
    const QStringList expected = {
        "Name of scene collection is \"Show\"",
        R"(File name is C:\Data\Show.json)",
        kBlank,
        kSep,
        "=  Scenes and associated sources",
        kSep,
        kBlank,
        "Scene \"Main\"",
        "    Source \"Logo\"",
        "    Source \"Camera\"",
        kBlank,
        kBlank,
        "Total number of scenes: 1",
        kBlank,
        kBlank,
        kSep,
        "=  Sources and transitions status",
        kSep,
        kBlank,
        "Item name: Logo",
        R"(   File: C:\Media\logo.png)",
        "   Type: image_source",
        "   Used in: Main",
        "   Status: OK - item exists",
        kBlank,
        kBlank,
        "Total number of media sources and transitions: 1",
        kBlank,
        kBlank,
        kSep,
        "=  Folders in use for media files",
        kSep,
        kBlank,
        R"(Folder: C:\Media\)",
        kBlank,
        "Total number of folders that host media files: 1",
        kBlank,
        kBlank,
        kSep,
        "=  Media source types used",
        kSep,
        kBlank,
        "Type: image_source",
        kBlank,
        "Total number of media source types used: 1",
        kBlank,
    };
    // The size is checked first and ends the test on a mismatch, because the loop below reads
    // report.lines by index.
    ASSERT_EQ(report.lines.size(), 46);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(report.lines[i], expected[i]) << "line " << i + 1;
    // A folder keeps its closing separator.
    EXPECT_EQ(report.Folderlist, QStringList{R"(C:\Media\)"});
    EXPECT_EQ(report.Typelist, QStringList{"image_source"});
    // The lines are joined by line feeds with none after the last, so the text ends with the
    // single space of the final blank line.
    EXPECT_EQ(report.text(), expected.join('\n'));
}

// Without any data all four sections still appear with their headings and a total of 0. What
// remains between heading and total is the blank after the heading and the one before the total.
TEST(AnalysisReport, EmptyCatalogueHasHeadingsAndZeroTotals)
{
    const AnalysisReport report =
        MakeReport(Catalogue(), "/tmp/x.json", TextEncoding::Ansi, PathStyle::Posix);

    const QStringList expected = {
        "Name of scene collection is \"\"",
        "File name is /tmp/x.json",
        kBlank,
        kSep,
        "=  Scenes and associated sources",
        kSep,
        kBlank,
        kBlank,
        "Total number of scenes: 0",
        kBlank,
        kBlank,
        kSep,
        "=  Sources and transitions status",
        kSep,
        kBlank,
        kBlank,
        "Total number of media sources and transitions: 0",
        kBlank,
        kBlank,
        kSep,
        "=  Folders in use for media files",
        kSep,
        kBlank,
        kBlank,
        "Total number of folders that host media files: 0",
        kBlank,
        kBlank,
        kSep,
        "=  Media source types used",
        kSep,
        kBlank,
        kBlank,
        "Total number of media source types used: 0",
        kBlank,
    };
    EXPECT_EQ(report.lines, expected);
    EXPECT_TRUE(report.Folderlist.isEmpty());
    EXPECT_TRUE(report.Typelist.isEmpty());
}

// One set of file paths with the folder list expected from it. The label also becomes part of the
// test's name, so it has to consist of letters, digits or underscores.
struct FolderCase
{
    const char *label;
    PathStyle style;
    QStringList files;
    QStringList folders;
};

// GoogleTest finds this function through the namespace of FolderCase, so it must stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.label;
}

class FolderListTest : public ::testing::TestWithParam<FolderCase>
{};

// Each case is checked twice: in Folderlist, and in the printed lines, which must stand together
// in the same order.
TEST_P(FolderListTest, DistinctFoldersInOrderOfFirstAppearance)
{
    const FolderCase &c = GetParam();
    Catalogue catalogue;
    for (const QString &file : c.files)
        catalogue.SourceList.add(row("item", file, "image_source", true));

    const AnalysisReport report = MakeReport(catalogue, "f.json", TextEncoding::Ansi, c.style);

    EXPECT_EQ(report.Folderlist, c.folders);
    QStringList folderLines;
    for (const QString &folder : c.folders)
        folderLines << "Folder: " + folder;
    // The first expected line marks where the block starts; value(0) gives an empty string for an
    // empty list where an index would fail.
    const int at = int(report.lines.indexOf(folderLines.value(0)));
    ASSERT_GE(at, 0);
    EXPECT_EQ(report.lines.mid(at, folderLines.size()), folderLines);
    // The total counts the empty folder of a bare file name like any other entry.
    EXPECT_TRUE(report.lines.contains("Total number of folders that host media files: " +
                                      QString::number(c.folders.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListTest,
    ::testing::Values(FolderCase{"WindowsCaseAndParent",
                                 PathStyle::Windows,
                                 {R"(C:\Media\a.png)", R"(c:\media\b.png)", R"(C:\Slides)",
                                  R"(C:\Media\c.png)", "D:logo.png", "bare.png"},
                                 {R"(C:\Media\)", R"(c:\media\)", R"(C:\)", "D:", ""}},
                      FolderCase{"PosixSlashOnly",
                                 PathStyle::Posix,
                                 {"/home/u/Media/a.png", "/home/u/Slides", "/home/u/Media/b.png",
                                  R"(/home/u/back\slash.png)", R"(C:\Media\x.png)"},
                                 {"/home/u/Media/", "/home/u/", ""}}),
    [](const auto &info) { return std::string(info.param.label); });

// A missing item differs from a present one in its status line alone: it is still counted in the
// total, and its folder and type are still listed.
TEST(AnalysisReport, MissingItemIsListedAndCounted)
{
    Catalogue catalogue;
    catalogue.SourceList.add(row("Intro", "/v/intro.mp4", "ffmpeg_source", false, "Start, End"));
    catalogue.SourceList.add(row("Logo", "/p/logo.png", "image_source", true));

    const AnalysisReport report =
        MakeReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix);

    const int at = int(report.lines.indexOf("Item name: Intro"));
    ASSERT_GE(at, 0);
    // The list runs on into the next item, which proves that exactly one blank and no extra line
    // follows the error status.
    const QStringList expected = {"Item name: Intro",
                                  "   File: /v/intro.mp4",
                                  "   Type: ffmpeg_source",
                                  "   Used in: Start, End",
                                  "   Status: -------> ERROR - item not found",
                                  kBlank,
                                  "Item name: Logo"};
    EXPECT_EQ(report.lines.mid(at, expected.size()), expected);
    EXPECT_TRUE(report.lines.contains("Total number of media sources and transitions: 2"));
    EXPECT_EQ(report.Folderlist, (QStringList{"/v/", "/p/"}));
    EXPECT_EQ(report.Typelist, (QStringList{"ffmpeg_source", "image_source"}));
}

// A path the disk did not answer in time says so under its status; the
// report handed out line by line is the same report.
TEST(AnalysisReport, AnUnansweredPathSaysWhyAndStreamedLinesAreTheSame)
{
    Catalogue catalogue;
    catalogue.SceneList.add() = scene("Main", {"Intro"});
    // Valid is false as for any missing file; NoAnswer adds the reason line between the status and
    // the blank.
    TSource silent = row("Intro", "//nas/show/intro.mp4", "ffmpeg_source", false, "Main");
    silent.NoAnswer = true;
    catalogue.SourceList.add(silent);
    catalogue.SourceList.add(row("Logo", "/p/logo.png", "image_source", true));

    const AnalysisReport report =
        MakeReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix);
    const int at = int(report.lines.indexOf("   Status: -------> ERROR - item not found"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(report.lines.mid(at, 3),
              (QStringList{"   Status: -------> ERROR - item not found",
                           "   Reason: the disk gave no answer in time", kBlank}));

    // Collects the lines as WriteReport hands them out. The report it returns has no lines of its
    // own, but its folder and type lists are filled as MakeReport fills them.
    QStringList streamed;
    const AnalysisReport lists =
        WriteReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix,
                    [&streamed](const QString &line) { streamed << line; });
    EXPECT_EQ(streamed, report.lines);
    EXPECT_TRUE(lists.lines.isEmpty());
    EXPECT_EQ(lists.Folderlist, report.Folderlist);
    EXPECT_EQ(lists.Typelist, report.Typelist);
}

// The empty scene comes first here. It gives its heading and the closing blank, and the scene
// after it is listed as usual.
TEST(AnalysisReport, SceneWithoutItemsGivesSceneLineThenBlank)
{
    Catalogue catalogue;
    catalogue.SceneList.add(scene("Empty", {}));
    catalogue.SceneList.add(scene("Main", {"Cam"}));

    const AnalysisReport report =
        MakeReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix);

    EXPECT_EQ(sceneSection(report.lines), (QStringList{"Scene \"Empty\"", kBlank, "Scene \"Main\"",
                                                       "    Source \"Cam\"", kBlank, kBlank}));
}

// The same kind of scenes as in the test above, but with the empty one last. The expected section
// then shrinks to the one blank before the total, while the total still counts both scenes.
TEST(AnalysisReport, LastSceneWithoutItemsSuppressesTheListing)
{
    Catalogue catalogue;
    catalogue.SceneList.add(scene("Main", {"Cam", "Mic"}));
    catalogue.SceneList.add(scene("Empty", {}));

    const AnalysisReport report =
        MakeReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix);

    EXPECT_EQ(sceneSection(report.lines), QStringList{kBlank});
    EXPECT_TRUE(report.lines.contains("Total number of scenes: 2"));
}

TEST(AnalysisReport, CollectionNameIsShownRepairedWhenReadThroughTheCodePage)
{
    Catalogue catalogue;
    // "Café" as UTF-8 bytes read one character per byte.
    catalogue.CollectionName = QString::fromLatin1("Caf\xC3\xA9");

    // The bytes C3 A9 were read as two characters, and the report must join them again into the
    // one character U+00E9. This applies to text marked Ansi; with Utf8Bom the same two characters
    // are shown untouched.
    const QString repaired = QStringLiteral("Name of scene collection is \"Caf\u00E9\"");
    EXPECT_EQ(MakeReport(catalogue, "f.json", TextEncoding::Ansi, PathStyle::Posix).lines[0],
              repaired);
    // A file with a mark already holds real characters: shown as read.
    EXPECT_EQ(MakeReport(catalogue, "f.json", TextEncoding::Utf8Bom, PathStyle::Posix).lines[0],
              "Name of scene collection is \"" + catalogue.CollectionName + "\"");
}

} // namespace
} // namespace tessary
