// The command-line companion and the window open a collection the same way:
// the report it prints is, line for line, what the "Report" tab holds.
#include "app/WindowHarness.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

TEST(CliAgreesWithWindow, PrintsExactlyTheLinesOfTheReportTab)
{
    WindowHarness window;
    // A name with letters outside ASCII, written as OBS writes it: UTF-8
    // without a mark; one item exists, one is missing.
    const QString loaded = writeCollection(
        window.files, QStringLiteral("B\u00e4r show.json"), QStringLiteral("B\u00e4r show"),
        {{QStringLiteral("Logo \u00e4"), writePicture(window.files, "media/logo.png", {8, 8})},
         {QStringLiteral("Gone"), window.files.filePath("media/gone.png")}});
    window.open(loaded);
    const QString shown = window.child<QPlainTextEdit>("ReportMemo")->toPlainText();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("Name of scene collection is \"B\u00e4r show\"")));

    QProcess cli;
    cli.start(QStringLiteral(TESSARY_CLI_PATH), {QStringLiteral("report"), loaded});
    ASSERT_TRUE(cli.waitForFinished(30000)) << cli.errorString().toStdString();
    EXPECT_EQ(cli.exitCode(), 1); // one item is missing
    const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(printed, shown + u'\n');
}
