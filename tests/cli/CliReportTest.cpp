// Runs the built tessary-cli on collections in a temporary folder and checks
// what it prints and how it exits.
#include "CliProcess.h"
#include "analysis/CollectionAnalysis.h"
#include "report/AnalysisReport.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::CliRun;

// A collection as OBS writes it: UTF-8 without a mark.
QByteArray collection(const QString &name, const QString &sources = {})
{
    // %2 follows the scene object directly, so sources must bring its own leading comma; left
    // empty, the list holds just the scene. Both texts go in unescaped, so they must already be
    // valid inside JSON. Passing them in one arg() call keeps a %2 inside the name from being
    // filled in.
    return (QStringLiteral(R"({"name": "%1", "current_scene": "Main", "sources": [)"
                           R"({"id": "scene", "name": "Main", "settings": {"items": [)"
                           R"({"name": "Logo"}, {"name": "Camera"}]}}%2], "transitions": []})")
                .arg(name, sources))
        .toUtf8();
}

QString imageSource(const QString &file)
{
    // Starts with the comma that collection() needs and takes the name Logo from the scene's first
    // item. The slashes are turned forward because a backslash would start an escape in JSON.
    return QStringLiteral(R"(, {"id": "image_source", "name": "Logo", "settings": {"file": "%1"}})")
        .arg(QDir::fromNativeSeparators(file));
}

// What the window would report for the same file, as the program prints it.
QByteArray expectedReport(const QString &file)
{
    // The path itself goes into MakeReport, so pass the same one as in the run. The file is read
    // again here, in the test's own process, and must still be as the child saw it.
    const QString path = QDir::toNativeSeparators(file);
    const OpenedCollection opened = openCollection(path);
    const AnalysisReport report =
        MakeReport(opened.analysis.catalogue, path, opened.JSONfile.encoding(), hostPathStyle());
    return (report.lines.join('\n') + '\n').toUtf8();
}

TEST(CliReport, PrintsTheReportAndExitsByWhetherEveryItemExists)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // Three bytes of text, not an image: the exit code goes by whether the file exists.
    const QString logo = temp.write("media/logo.png", "png");
    const struct
    {
        const char *what;
        QByteArray json;
        int exitCode;
    } cases[] = {
        {"no media", collection("Show"), 0},
        {"existing image", collection("Show", imageSource(logo)), 0},
        {"missing image", collection("Show", imageSource(temp.filePath("media/gone.png"))), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = temp.write(QStringLiteral("%1.json").arg(c.what), c.json);
        const CliRun run = test::runCli({"report", path}, temp.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, expectedReport(path));
        // A fixed text beside the comparison above, whose expected value comes from MakeReport and
        // would miss a mistake that the program shares.
        EXPECT_TRUE(run.out.startsWith("Name of scene collection is \"Show\"\n"));
        EXPECT_EQ(run.err, QByteArray());
    }
}

TEST(CliReport, MissingImageIsReportedAsAnError)
{
    test::TempFolder temp;
    const QString path =
        temp.write("show.json", collection("Show", imageSource("/nonexistent/x.png")));
    const CliRun run = test::runCli({"report", path}, temp.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("   Status: -------> ERROR - item not found\n"));
    EXPECT_TRUE(run.out.contains(QDir::toNativeSeparators("Folder: /nonexistent/\n").toUtf8()));
}

TEST(CliReport, NameAndFileOutsideAsciiShowAsRealLetters)
{
    test::TempFolder temp;
    // Written as escapes, so the letters do not depend on the encoding of this source file.
    const QString name = QStringLiteral("B\u00FChne Gr\u00F6\u00DFe \u65E5\u672C");
    const QString image = temp.write(QStringLiteral("Gr\u00F6\u00DFe.png"), "png");
    const QString path = temp.write("show.json", collection(name, imageSource(image)));

    const CliRun run = test::runCli({"report", path}, temp.path());
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // Compared as UTF-8 bytes: the second letter of the name, U+00FC, must arrive as C3 BC, not as
    // a question mark or an escape.
    EXPECT_TRUE(run.out.startsWith(("Name of scene collection is \"" + name + "\"\n").toUtf8()));
    EXPECT_EQ(run.out, expectedReport(path));
}

TEST(CliReport, UnreadableOrForeignFileGivesTheStatusMessageOnStandardError)
{
    test::TempFolder temp;
    const struct
    {
        const char *what;
        QString path;
        // Only the start is fixed; what follows, such as the reason after "Cannot read the file:
        // ", is left open.
        QByteArray messageStart;
    } cases[] = {
        {"not JSON", temp.write("notes.json", "just some notes"),
         "Not an OBS scene collection: the file is not valid JSON"},
        {"JSON without scenes", temp.write("other.json", R"({"name": "x"})"),
         "Not an OBS scene collection: no \"sources\" list"},
        {"missing file", temp.filePath("absent.json"), "Cannot read the file: "},
        {"folder", temp.makeFolder("folder.json"), "Cannot read the file: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = test::runCli({"report", c.path}, temp.path());
        // 2 tells a file that could not be read apart from 1, a report that was made but has
        // missing items.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_TRUE(run.err.startsWith(c.messageStart)) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
        // Together with the check above: exactly one complete line.
        EXPECT_EQ(run.err.count('\n'), 1);
    }
}

TEST(CliReport, UsageErrorsGoToStandardErrorAndHelpToStandardOutput)
{
    // The named files do not exist in the sandbox, so getting the usage text instead of a read
    // error shows that the arguments are judged first.
    const struct
    {
        QStringList arguments;
        int exitCode;
        bool usageOnStdout;
    } cases[] = {
        {{}, 2, false},
        {{"frobnicate", "show.json"}, 2, false},
        {{"report"}, 2, false},
        {{"report", "a.json", "b.json"}, 2, false},
        {{"--help"}, 0, true},
        {{"report", "-h"}, 0, true},
        {{"migrate", "show.json"}, 2, false},
        {{"migrate", "show.json", "target", "more"}, 2, false},
        {{"migrate", "", "target"}, 2, false},
    };
    test::TempFolder temp;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = test::runCli(c.arguments, temp.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Both branches are members of run, so these are references, not copies. One stream must
        // hold the usage text and the other stay empty, whichever way round the row asks for.
        const QByteArray &usageStream = c.usageOnStdout ? run.out : run.err;
        const QByteArray &otherStream = c.usageOnStdout ? run.err : run.out;
        EXPECT_TRUE(usageStream.contains("Usage: tessary-cli report FILE"))
            << usageStream.toStdString();
        EXPECT_EQ(otherStream, QByteArray());
    }
}

} // namespace
} // namespace tessary
