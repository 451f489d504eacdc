/*
 * Tests the log tab alone and then connected to a controller that runs migration attempts in the
 * background. The tab follows the controller: log lines arrive as text, and the strip shows grey
 * at rest, green after success and red after a stop. The controller tests start an attempt, wait
 * for its finished signal and then compare the outcome, the tab and the files. A clock is passed
 * in so that times are predictable or the attempt can be held.
 */
#include "migration/LogTab.h"

#include "MigrationFixture.h"
#include "migration/MigrationController.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tessary;
using namespace tessary::test;

namespace {

TEST(LogTab, StripColoursLogLinesAndClipboard)
{
    LogTab tab;
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFF585858u);
    tab.setStripColour(StripColour::Green);
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFF008000u);
    tab.setStripColour(StripColour::Red);
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFFFF0000u);

    tab.appendLines({"one", ""});
    tab.appendLines({" "});
    // The two calls add three lines, "one", an empty one and a blank, and neither the empty line
    // nor the blank may be dropped.
    EXPECT_EQ(tab.logText(), "one\n\n ");
    auto *memo = tab.findChild<QPlainTextEdit *>("Logmemo");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->textCursor().atEnd());

    tab.Button5Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "one\n\n ");

    auto *close = tab.findChild<QPushButton *>("Button4");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "&Close"); // Alt+C presses it
    // The shortcut letter is y because Alt+C already belongs to the close button.
    EXPECT_EQ(tab.findChild<QPushButton *>("Button5")->text(), "Cop&y log to clipboard");
    QSignalSpy closed(&tab, &LogTab::Button4Clicked);
    close->click();
    EXPECT_EQ(closed.count(), 1);
    tab.setAttemptRunning(true);
    EXPECT_FALSE(close->isEnabled());
}

class MigrationControllerTest : public MigrationFixture
{
protected:
    // Waits for the attempt's end, ten seconds at most.
    static void waitForAttempt(QSignalSpy &finished)
    {
        // The spy's wait reacts to new signals, so if the attempt has already ended it would run
        // into the timeout; hence the check beforehand.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(10000));
        }
    }
};

TEST_F(MigrationControllerTest, AttemptRunsInTheBackgroundAndCloseLeavesTheState)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "A", "settings": {"file": "M/a.png"}}],
        "transitions": []})"));
    mediaFile("a.png", QByteArray(3 * 1024 * 1024, 'a'));
    addRow("A", "a.png");

    LogTab tab;
    MigrationController controller(questions, nullptr, &clock);
    tab.follow(controller);
    QSignalSpy finished(&controller, &MigrationController::attemptFinished);
    QSignalSpy progress(&controller, &MigrationController::progressChanged);
    ASSERT_TRUE(controller.start(inputs()));
    EXPECT_FALSE(controller.close()); // held back while it runs
    waitForAttempt(finished);

    ASSERT_EQ(finished.count(), 1);
    const auto outcome = finished.first().first().value<MigrationOutcome>();
    EXPECT_TRUE(outcome.saved);
    // The migrated collection is saved under another name, so the loaded file is not the one
    // reported.
    EXPECT_FALSE(outcome.JSONfile == JSONfile);
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFF008000u);
    EXPECT_TRUE(tab.logText().startsWith("7.3.2024 09"));
    EXPECT_TRUE(tab.logText().endsWith(".042   Migration completed"));
    ASSERT_FALSE(progress.isEmpty());
    // The third argument of the progress signal is the bytes done; the last report must reach the
    // full size of the one picture, 3145728.
    EXPECT_EQ(progress.last().at(2).toLongLong(), 3 * 1024 * 1024);

    EXPECT_TRUE(controller.close());
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFF585858u);
    EXPECT_FALSE(controller.session().inMigrationState());
}

TEST_F(MigrationControllerTest, ARefusedAttemptEndsAtOnceAndCloseBeforeAnyAttemptIsHarmless)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [], "transitions": []})"));
    LogTab tab;
    MigrationController controller(questions, nullptr, &clock);
    tab.follow(controller);
    EXPECT_TRUE(controller.close());

    questions.folder.clear();
    // Starting succeeds even though the empty folder answer cancels the attempt. It is over when
    // start returns, so nothing has to be waited for, and the strip stays grey.
    ASSERT_TRUE(controller.start(inputs()));
    EXPECT_FALSE(controller.isRunning());
    EXPECT_TRUE(tab.logText().endsWith("No target directory selected - migration cancelled"));
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFF585858u);
}

} // namespace

TEST_F(MigrationControllerTest, StopEndsTheRunningAttemptWithNothingSaved)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "A", "settings": {"file": "M/a.png"}},
        {"id": "image_source", "name": "B", "settings": {"file": "M/b.png"}},
        {"id": "image_source", "name": "C", "settings": {"file": "M/c.png"}}],
        "transitions": []})"));
    for (const char *name : {"a", "b", "c"}) {
        mediaFile(QStringLiteral("%1.png").arg(name), name);
        addRow(QString::fromLatin1(name).toUpper(), QStringLiteral("%1.png").arg(name));
    }

    LogTab tab;
    // Declared before the controller, which keeps a pointer to it, and given its condition
    // afterwards, as that condition asks the controller. The attempt is held until a stop is
    // requested, so the click below surely meets a running attempt.
    HeldClock held;
    MigrationController controller(questions, nullptr, &held);
    held.holdUntil = [&controller] { return controller.stopRequested(); };
    tab.follow(controller);
    QSignalSpy finished(&controller, &MigrationController::attemptFinished);
    ASSERT_TRUE(controller.start(inputs()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding(); }, 10000));
    EXPECT_TRUE(controller.isRunning());

    auto *stop = tab.findChild<QPushButton *>("StopButton");
    ASSERT_NE(stop, nullptr);
    // The tab is never shown, so the button is not visible on screen; isVisibleTo asks whether it
    // would be if the tab were.
    EXPECT_TRUE(stop->isVisible() || stop->isVisibleTo(&tab));
    stop->click();
    waitForAttempt(finished);

    ASSERT_EQ(finished.count(), 1);
    const auto outcome = finished.first().first().value<MigrationOutcome>();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(tab.rectangle5Colour().rgba(), 0xFFFF0000u);
    EXPECT_TRUE(tab.logText().contains("no file saved")) << tab.logText().toStdString();
    // Three pictures were due, so fewer than three files in the target prove that the stop took
    // effect midway.
    EXPECT_LT(QDir(target).entryList(QDir::Files).size(), 3); // it ended early
    EXPECT_FALSE(stop->isVisibleTo(&tab));
    EXPECT_TRUE(QDir(scenes).entryList({"*(migrated*"}, QDir::Files).isEmpty());
}
