// The start page in the window's life: the way back to the collections from
// the review, out of reach while the loaded collection is busy, listing what
// was saved since, and where an unreadable first file leads.
#include "app/StartPage.h"
#include "app/StartupRun.h"
#include "app/WindowHarness.h"
#include "migration/MigrationController.h"
#include "support/PathStyles.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

class StartPageChecks
{
protected:
    explicit StartPageChecks(WindowHarness &window) : w(window) {}

    QTabWidget *tabs() const { return w.form->MainTabControl(); }
    StartPage *page() const { return w.form->startPage(); }
    QString current() const { return tabs()->currentWidget()->objectName(); }
    bool startPageEnabled() const { return tabs()->isTabEnabled(tabs()->indexOf(page())); }
    bool stripShown() const { return w.child<QWidget>("Layout2")->isVisibleTo(w.form.get()); }
    void chooseStartPage() const
    {
        tabs()->setCurrentWidget(page());
        page()->waitForListing();
    }

private:
    WindowHarness &w;
};

class StartPageWindowTest : public ::testing::Test, public StartPageChecks
{
protected:
    StartPageWindowTest() : StartPageChecks(window) {}

    WindowHarness window{
        hostPathStyle(),
        {{QStringLiteral("config/obs-studio/basic/scenes"), CollectionFolderKind::Ordinary}}};
};

class StartPagePathsTest : public ::testing::TestWithParam<PathStyle>, public StartPageChecks
{
protected:
    StartPagePathsTest() : StartPageChecks(window) {}

    WindowHarness window{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BothStyles, StartPagePathsTest, bothPathStyles(), pathStyleName);

TEST_F(StartPageWindowTest, StaysBesideTheReviewAndListsWhatWasSavedSince)
{
    const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
    const QString show =
        window.collection(QStringLiteral("config/obs-studio/basic/scenes/Show.json"),
                          QStringLiteral("Show"), {{"Logo", logo}});
    page()->refresh();
    page()->waitForListing();
    ASSERT_EQ(page()->list()->rowCount(), 1);

    // Opened from the page: the review beside it; out of reach while the
    // analysis runs.
    ASSERT_TRUE(window.form->openPath(show));
    EXPECT_TRUE(window.form->isAnalysing());
    EXPECT_FALSE(startPageEnabled());
    EXPECT_FALSE(window.form->openPath(show)); // what the page asks is refused too
    window.form->waitForAnalysis();
    EXPECT_EQ(shownTabs(tabs()), (QStringList{"StartPage", "OpenItem", "Reporting", "Logging"}));
    EXPECT_EQ(current(), QStringLiteral("OpenItem"));
    EXPECT_TRUE(startPageEnabled());

    // Out of reach in the migration state, until "Close".
    window.dialogs().answerYes = true;
    window.dialogs().nextFolder = window.files.filePath(QStringLiteral("target"));
    QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
    window.child<QPushButton>("MigrateButton")->click();
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(20000));
    }
    ASSERT_TRUE(finished.first().first().value<MigrationOutcome>().saved);
    EXPECT_FALSE(startPageEnabled());
    window.child<QPushButton>("Button4")->click();
    EXPECT_TRUE(startPageEnabled());

    // Chosen again, the page lists the new collection, and the loaded one in
    // bold.
    chooseStartPage();
    EXPECT_EQ(current(), QStringLiteral("StartPage"));
    QTableWidget *list = page()->list();
    ASSERT_EQ(list->rowCount(), 2);
    QStringList files;
    for (int row = 0; row < 2; ++row) {
        files << list->item(row, StartPage::FileColumn)->text();
        EXPECT_EQ(list->item(row, StartPage::NameColumn)->font().bold(),
                  page()->collections()[row].path == show)
            << row;
    }
    EXPECT_TRUE(files.contains(QStringLiteral("Show (migrated 2024.3.7.9.5.3).json")))
        << files.join(", ").toStdString();
    // The status line of the loaded collection stays above the page.
    EXPECT_TRUE(stripShown());

    // The new one opened from the page becomes the loaded one.
    const int newRow = files.indexOf(QStringLiteral("Show (migrated 2024.3.7.9.5.3).json"));
    list->setFocus();
    list->setCurrentCell(newRow, StartPage::NameColumn);
    QTest::keyClick(list, Qt::Key_Return);
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->windowTitle(),
              QStringLiteral("Tessary V 2.1 - Show (migrated 2024.3.7.9.5.3)"));
    EXPECT_EQ(current(), QStringLiteral("OpenItem"));
    chooseStartPage();
    EXPECT_TRUE(list->item(newRow, StartPage::NameColumn)->font().bold());
    EXPECT_FALSE(list->item(1 - newRow, StartPage::NameColumn)->font().bold());
    // The row chosen last is still the current one.
    EXPECT_EQ(list->currentRow(), newRow);
}

// A file that cannot be read loads nothing: with no collection loaded, or
// chosen on the start page, the start page shows again, with the reason in
// the status line above it.
TEST_P(StartPagePathsTest, AFileThatCannotBeReadLeadsBackToTheStartPageWithTheReason)
{
    EXPECT_FALSE(stripShown()); // nothing to say yet: no empty band
    const QString absent = window.place(QStringLiteral("gone/Absent.json"));
    const QString reason = QStringLiteral(": ") + window.unreadableBecause(absent);

    // On the command line at start, as the system hands it over.
    startWith(*window.form, {window.dialogForm(absent), false},
              [](int, const QString &, const QString &) {});
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->statusText(), "Could not open " + absent + reason);
    EXPECT_EQ(current(), QStringLiteral("StartPage"));
    EXPECT_EQ(shownTabs(tabs()), QStringList{"StartPage"});
    EXPECT_TRUE(startPageEnabled());
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1"));

    // Through the open button with nothing loaded: the same.
    window.open(absent);
    EXPECT_EQ(current(), QStringLiteral("StartPage"));
    EXPECT_EQ(shownTabs(tabs()), QStringList{"StartPage"});

    // With a collection loaded, from the page: back to the page; the loaded
    // collection stays, and so does its review.
    const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
    window.open(
        window.collection(QStringLiteral("Show.json"), QStringLiteral("Show"), {{"Logo", logo}}));
    tabs()->setCurrentWidget(page());
    ASSERT_TRUE(window.form->openPath(window.dialogForm(absent)));
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->statusText(), "Could not open " + absent + reason);
    EXPECT_EQ(current(), QStringLiteral("StartPage"));
    EXPECT_EQ(shownTabs(tabs()).size(), 4);
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show"));
    EXPECT_EQ(window.form->catalogue().SourceCount(), 1);
}

// With no collection to list the page's heading stays at the top, right
// under the header and its live strip, and no empty status band stands
// between.
TEST_F(StartPageWindowTest, OnAnEmptyPageTheHeadingStaysAtTheTop)
{
    window.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
    page()->waitForListing();
    QApplication::processEvents();
    ASSERT_FALSE(page()->list()->isVisibleTo(window.form.get()));

    EXPECT_FALSE(stripShown());
    const auto top = [&](const char *name) {
        return window.child<QWidget>(name)->mapTo(window.form.get(), QPoint()).y();
    };
    const auto bottom = [&](const char *name) {
        return top(name) + window.child<QWidget>(name)->height();
    };
    EXPECT_EQ(top("LivePanel"), bottom("TopLayout"));
    EXPECT_EQ(top("MainTabControl"), bottom("LivePanel"));
    for (const char *name : {"StartHeading", "StartSummary"}) {
        auto *label = window.child<QLabel>(name);
        // As high as its lines need, not stretched into the free height.
        EXPECT_LE(label->height(), label->heightForWidth(label->width()) + 1) << name;
    }
    EXPECT_LT(bottom("StartSummary"), top("MainTabControl") + 120);

    // A message brings the strip back.
    window.open(window.place(QStringLiteral("Absent.json")));
    QApplication::processEvents();
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(top("Layout2"), bottom("LivePanel"));
}

} // namespace
