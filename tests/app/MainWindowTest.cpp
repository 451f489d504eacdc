/*
 * Opens collections in a real main window and checks what the user then sees: caption, tabs,
 * status line, report, divider colours and donation button. The fixtures share one base that owns
 * the window, so a test starts with a fresh one; MainWindowTest uses the host's path style,
 * MainWindowPathsTest runs once per style. A typical test writes a collection with a chosen number
 * of missing pictures, opens it through the harness and reads widgets by object name. Blink ticks
 * and hover events are delivered by direct calls, so those tests wait for neither a timer nor a
 * mouse.
 */
#include "app/DonationPage.h"
#include "app/DrawnSplitter.h"
#include "app/WindowHarness.h"
#include "core/AppInfo.h"
#include "platform/Host.h"
#include "report/AnalysisReport.h"
#include "report/ReportTab.h"
#include "support/PathStyles.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Kept apart from ::testing::Test on purpose: TestWithParam already derives from Test, so a second
// Test base here would make the parameterised fixture ambiguous. Each fixture adds this class
// beside its own GoogleTest base.
class MainWindowChecks
{
protected:
    explicit MainWindowChecks(PathStyle style) : window(style) {}

    WindowHarness window;

    QLabel *statusLine() const { return window.child<QLabel>("AnalysisLabel"); }
    QTimer *errortimer() const { return window.child<QTimer>("Errortimer"); }
    // A colour set by a style sheet reaches the palette only when the widget is polished, which Qt
    // puts off until it is first shown. Without ensurePolished() a line not yet shown could report
    // its default colour.
    QColor statusColour() const
    {
        statusLine()->ensurePolished();
        return statusLine()->palette().color(QPalette::WindowText);
    }

    // Writes one picture that exists and `missing` sources whose paths are only named, so the
    // analysis counts exactly `missing` errors among missing + 1 sources: 2 gives Logo, Gone 0 and
    // Gone 1. The count is part of the file name, so collections written by one test do not
    // overwrite each other, while the name inside stays "Show".
    QString collectionWithMissing(int missing)
    {
        std::vector<FixtureSource> sources{{"Logo", window.picture("media/logo.png", {8, 8})}};
        for (int i = 0; i < missing; ++i)
            sources.push_back({QStringLiteral("Gone %1").arg(i),
                               window.place(QStringLiteral("media/gone%1.png").arg(i))});
        return window.collection(QStringLiteral("Show %1.json").arg(missing),
                                 QStringLiteral("Show"), sources);
    }
};

class MainWindowTest : public ::testing::Test, public MainWindowChecks
{
protected:
    MainWindowTest() : MainWindowChecks(hostPathStyle()) {}
};

// Where a path is involved, in the host's path style and in Windows style.
class MainWindowPathsTest : public ::testing::TestWithParam<PathStyle>, public MainWindowChecks
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // here, in time for the window to be built in that style.
    MainWindowPathsTest() : MainWindowChecks(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(BothStyles, MainWindowPathsTest, bothPathStyles(), pathStyleName);

TEST_F(MainWindowTest, StartsWithTitleEmptyStatusLineAndOnlyTheStartPage)
{
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1"));
    EXPECT_TRUE(statusLine()->text().isEmpty());
    QTabWidget *tabs = window.form->MainTabControl();
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_EQ(shownTabs(tabs), QStringList{"StartPage"});
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("StartPage"));
    EXPECT_FALSE(errortimer()->isActive());

    // The first open puts the review, the report and the log beside it.
    window.open(collectionWithMissing(0));
    // The lists are compared in order, so a tab that moves fails this as well as one that is
    // absent.
    EXPECT_EQ(shownTabs(tabs), (QStringList{"StartPage", "OpenItem", "Reporting", "Logging"}));
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("OpenItem"));
    EXPECT_NE(window.form->startPage(), nullptr);
}

TEST_P(MainWindowPathsTest, StatusLineBlinksWhileItemsAreMissingAndStaysAfterACleanAnalysis)
{
    window.open(collectionWithMissing(2));
    EXPECT_FALSE(window.child<QTabWidget>("MainTabControl")->isHidden());
    // The caption follows the file name, "Show 2.json", and not the collection's own name, "Show".
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show 2"));
    EXPECT_EQ(statusLine()->text(), QStringLiteral("2 errors found"));
    EXPECT_EQ(statusColour(), QColor(Qt::red));
    ASSERT_TRUE(errortimer()->isActive());
    EXPECT_EQ(errortimer()->interval(), 500);
    // Each tick turns the line's visibility over.
    window.form->ErrortimerTimer();
    // isHidden() reads the widget's own flag, so the result does not depend on the window being on
    // screen. No event loop runs between these calls, so a real timer tick cannot slip in and
    // upset the count.
    EXPECT_TRUE(statusLine()->isHidden());
    window.form->ErrortimerTimer();
    EXPECT_FALSE(statusLine()->isHidden());
    window.form->ErrortimerTimer(); // left hidden when the next analysis starts

    window.open(collectionWithMissing(0));
    EXPECT_EQ(statusLine()->text(), QStringLiteral("All media files verified"));
    EXPECT_FALSE(errortimer()->isActive());
    // The third tick left the line hidden and the timer is now stopped, so the new analysis itself
    // has to show the line or its result would stay unseen.
    EXPECT_FALSE(statusLine()->isHidden());
    EXPECT_NE(statusColour(), QColor(Qt::red));
}

// Blinking longer than five seconds would keep drawing the eye: after ten
// ticks of 500 ms the red count stays visible.
TEST_F(MainWindowTest, TheRedCountBlinksForFiveSecondsThenStaysVisible)
{
    window.open(collectionWithMissing(1));
    ASSERT_TRUE(errortimer()->isActive());
    // Makes ticks 1 to 9; the tenth, after the loop, is the one that must stop the timer. Odd
    // ticks hide the line and even ones show it, so the tenth also ends on visible.
    for (int tick = 1; tick < 10; ++tick)
        window.form->ErrortimerTimer();
    EXPECT_TRUE(errortimer()->isActive());
    window.form->ErrortimerTimer();
    EXPECT_FALSE(errortimer()->isActive());
    EXPECT_FALSE(statusLine()->isHidden());
    EXPECT_EQ(statusLine()->text(), QStringLiteral("1 error found"));
}

TEST_F(MainWindowTest, DividerBarTurnsLightBlueOnlyWhileTheMouseIsOverIt)
{
    const QColor grey = QColor::fromRgba(0xFF616161);
    const QColor blue = QColor::fromRgba(0xFF00E2F3);
    // Pairs each splitter handle with the bar it colours. The numbers run in opposite directions,
    // so one name cannot be derived from the other.
    const std::pair<const char *, const char *> dividers[] = {
        {"Splitter1", "Rectangle4"}, {"Splitter2", "Rectangle3"}, {"Splitter3", "Rectangle2"}};
    // Reads all three bars each time, so a handle that colours a neighbour's bar is noticed too.
    auto barColours = [&] {
        std::vector<QColor> colours;
        for (const auto &divider : dividers)
            colours.push_back(window.child<DividerBar>(divider.second)->colour());
        return colours;
    };
    for (std::size_t hovered = 0; hovered < std::size(dividers); ++hovered) {
        auto *handle = window.child<QSplitterHandle>(dividers[hovered].first);
        ASSERT_NE(handle, nullptr) << dividers[hovered].first;
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the colours can be read on the next line.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(handle, &enter);
        std::vector<QColor> expected(std::size(dividers), grey);
        expected[hovered] = blue;
        EXPECT_EQ(barColours(), expected) << dividers[hovered].first;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(handle, &leave);
        EXPECT_EQ(barColours(), std::vector<QColor>(std::size(dividers), grey));
    }
}

TEST_P(MainWindowPathsTest, ReportTabShowsTheReportAndCopiesItToTheClipboard)
{
    const QString file = collectionWithMissing(1);
    window.open(file);
    // Built from the window's own catalogue by the same function, so this checks that the tab
    // shows the report unchanged, not how the report is worded.
    const AnalysisReport expected =
        MakeReport(window.form->catalogue(), file, window.form->JSONfile().encoding(), GetParam());
    // Keeps the comparisons below from passing on two empty or nearly empty reports.
    ASSERT_GT(expected.lines.size(), 40);
    EXPECT_EQ(window.form->reportTab()->lines(), expected.lines);
    EXPECT_EQ(window.child<QPlainTextEdit>("ReportMemo")->toPlainText().split('\n'),
              expected.lines);

    // Emptied first, so text left from an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.child<QPushButton>("Button9"), Qt::LeftButton);
    // With the system's line breaks, as a text copied there holds them.
    const std::u16string_view lineBreak = platform::textLineBreak();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        expected.lines.join(QString::fromUtf16(lineBreak.data(), qsizetype(lineBreak.size()))));
}

TEST_P(MainWindowPathsTest, AFileThatIsNoCollectionClearsListReportAndMigration)
{
    window.open(collectionWithMissing(0));
    ASSERT_EQ(window.form->catalogue().SourceCount(), 1);
    EXPECT_TRUE(window.child<QPushButton>("MigrateButton")->isEnabled());

    // This file can be read but holds no collection, and that drops what was loaded; a file that
    // cannot be read leaves it in place, as the next test checks.
    window.open(window.write(window.place("notes.json"), "just some text"));
    EXPECT_EQ(window.form->catalogue().SourceCount(), 0);
    EXPECT_TRUE(window.form->reportTab()->lines().isEmpty());
    EXPECT_FALSE(window.child<QPushButton>("MigrateButton")->isEnabled());
    EXPECT_TRUE(statusLine()->text().startsWith(QStringLiteral("Not an OBS scene collection")));
    EXPECT_EQ(statusColour(), QColor(Qt::red));
    EXPECT_TRUE(window.child<QPushButton>("Button1")->isEnabled());
}

// Nothing of a file that cannot be read is loaded: the collection before it
// stays, with its list, marks, report and caption, and the status line says
// why the new file could not be opened.
TEST_P(MainWindowPathsTest, AFileThatCannotBeReadKeepsTheLoadedCollection)
{
    window.open(collectionWithMissing(1));
    window.child<QPushButton>("Button7")->click(); // every row excluded
    // Held by value, so the loop compares with the state before the failed opens.
    const Catalogue loaded = window.form->catalogue();
    ASSERT_EQ(loaded.SourceCount(), 2);
    // SourceList counts from 1: Logo is at 1 and the missing source at 2. The mark set above makes
    // the later comparison cover the user's choices as well as the rows.
    ASSERT_TRUE(loaded.SourceList[2].ExludeFromMigration);
    const QStringList report = window.form->reportTab()->lines();
    ASSERT_FALSE(report.isEmpty());
    const int listRows = window.child<QAbstractItemView>("MasterListBox")->model()->rowCount();

    // A folder with a collection's file name: the path exists, yet it cannot be read as a file.
    const QString folder = window.place("folder.json");
    QDir().mkpath(window.hostFile(folder));
    const struct
    {
        const char *what;
        QString path;
        QString reason;
    } cases[] = {
        {"no such file", window.place("gone/Other.json"),
         window.unreadableBecause(window.place("gone/Other.json"))},
        {"a folder", folder, window.unreadableBecause(folder)},
    };
    // Both cases use the same window, so the second also shows that the first failure left nothing
    // behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window.open(c.path);
        EXPECT_EQ(statusLine()->text(), "Could not open " + c.path + ": " + c.reason);
        EXPECT_EQ(statusColour(), QColor(Qt::red));
        EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show 1"));
        EXPECT_EQ(window.form->catalogue(), loaded); // the rows and their marks
        EXPECT_EQ(window.child<QAbstractItemView>("MasterListBox")->model()->rowCount(), listRows);
        EXPECT_EQ(window.form->reportTab()->lines(), report);
        EXPECT_TRUE(window.child<QPushButton>("MigrateButton")->isEnabled());
        EXPECT_TRUE(window.child<QPushButton>("Button1")->isEnabled());
    }
}

// Cancelled on the start page, the start page stays; from the report or the
// log, the review is shown, as a chosen file would show it.
TEST_F(MainWindowTest, CancellingTheOpenDialogChangesNothingButTheTab)
{
    QTabWidget *tabs = window.form->MainTabControl();
    // An empty path stands for a cancelled dialog.
    window.open(QString());
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("StartPage"));
    EXPECT_EQ(window.form->windowTitle(), kApplicationTitle);

    window.open(collectionWithMissing(0));
    const QString title = window.form->windowTitle();
    // The tab in front before the cancelled dialog, then the tab expected after it. A collection
    // has to be open first, since the report and the log are not shown before that.
    const std::pair<const char *, const char *> cases[] = {
        {"StartPage", "StartPage"}, {"Reporting", "OpenItem"}, {"Logging", "OpenItem"}};
    for (const auto &[from, to] : cases) {
        tabs->setCurrentWidget(window.child<QWidget>(from));
        window.open(QString());
        EXPECT_EQ(tabs->currentWidget()->objectName(), QString::fromLatin1(to)) << from;
        EXPECT_EQ(window.form->windowTitle(), title);
    }
}

TEST_F(MainWindowTest, DonationButtonOpensTheDonationPageAndIsHiddenWithoutOne)
{
    auto *button = window.child<QPushButton>("Button2");
    // The build setting, empty unless the build names a page.
    EXPECT_EQ(window.form->donationAddress(), kDonationAddress);
    // Holds for a build with or without a page; the cases below set the address themselves, so
    // both are covered whatever the build says.
    EXPECT_EQ(button->isHidden(), kDonationAddress.isEmpty());

    window.form->setDonationAddress(QString());
    EXPECT_TRUE(button->isHidden());
    // Called directly because a hidden button cannot be clicked by the user; the handler must do
    // nothing by itself when the address is empty.
    window.form->Button2Click();
    EXPECT_TRUE(window.shellCalls.empty()); // no placeholder page, ever

    const QString page = QStringLiteral("https://donate.invalid/tessary");
    window.form->setDonationAddress(page);
    EXPECT_FALSE(button->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    // Compares the whole list, so a second call or one left from the empty address would fail too.
    EXPECT_EQ(window.shellCalls, (std::vector<ShellCall>{{"url", page, {}}}));
}

} // namespace
