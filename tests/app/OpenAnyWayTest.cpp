// A collection handed over from outside the open dialog: on the command
// line at start, chosen on the start page, dropped on the window.
#include "app/StartPage.h"
#include "app/StartupRun.h"
#include "app/WindowHarness.h"
#include "migration/MigrationController.h"
#include "support/PathStyles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Hands collections to the window without its open dialog, through startWith, drop events and the
// start page, and checks which file ends up open and what the status line says. All these ways
// start an analysis that runs on after the call, so the tests call waitForAnalysis before they
// read the result. A drop is taken only when the window is free: it is refused during an analysis
// and after a migration until "Close". StartPageTest adds real collection folders to check the
// listing and where new collections are saved.
class OpenAnyWayTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};

    QString goodCollection(const QString &fileName)
    {
        // The picture really exists, so opening this collection ends in "All media files verified"
        // and any other status points to a fault in the way it was opened.
        const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
        return window.collection(fileName, QStringLiteral("Show"), {{"Logo", logo}});
    }
};

INSTANTIATE_TEST_SUITE_P(BothStyles, OpenAnyWayTest, bothPathStyles(), pathStyleName);

TEST_P(OpenAnyWayTest, AFileOnTheCommandLineIsOpenedAndAnalysedInNativeForm)
{
    const QString path = goodCollection(QStringLiteral("scenes/Show.json"));
    bool quit = false;
    // As the system hands it over: on Windows, possibly with forward slashes.
    startWith(*window.form, {window.dialogForm(path), false},
              [&](int, const QString &, const QString &) { quit = true; });
    // startWith returns while the analysis is still running, so the window can appear before the
    // result is there.
    EXPECT_TRUE(window.form->isAnalysing());
    window.form->waitForAnalysis();
    // The path went in with the dialog's slashes and comes out in the window's own style.
    EXPECT_EQ(window.form->openedFileName(), path);
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show"));
    EXPECT_EQ(window.form->statusText(), QStringLiteral("All media files verified"));
    EXPECT_FALSE(quit); // only when asked to
}

TEST_P(OpenAnyWayTest, QuitAfterAnalysisReportsTheFirstAnalysisOnly)
{
    const QString good = goodCollection(QStringLiteral("Show.json"));
    const QString absent = window.place(QStringLiteral("Absent.json"));
    // A collection that opens gives status 0, and a file that does not exist gives 2.
    for (const auto &[path, status] : {std::pair{good, 0}, std::pair{absent, 2}}) {
        SCOPED_TRACE(path.toStdString());
        int calls = 0;
        // Starts at a value neither case expects, so a callback that never ran cannot pass for a
        // success.
        int quitStatus = -1;
        QString out, err;
        startWith(*window.form, {window.dialogForm(path), true},
                  [&](int s, const QString &o, const QString &e) {
                      ++calls;
                      quitStatus = s;
                      out = o;
                      err = e;
                  });
        window.form->waitForAnalysis();
        // Taken before the next open, which replaces the status text; the callback must have
        // received the text of the first analysis.
        const QString line = window.form->statusText() + QStringLiteral("\n");
        // A later analysis of the same window says nothing more.
        window.open(good);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(quitStatus, status);
        // The line goes to the output text on success and to the error text on failure, and the
        // other one stays empty.
        EXPECT_EQ(status == 0 ? out : err, line);
        EXPECT_TRUE((status == 0 ? err : out).isEmpty());
        // The line break alone has size 1, so this rules out an empty status text that would match
        // itself.
        EXPECT_GT(line.size(), 1);
    }
}

// Drops urls on the window: whether it took the drag, and whether it
// took the drop.
std::pair<bool, bool> drop(TForm1 &form, const QList<QUrl> &urls)
{
    // Outlives both events, which only keep a pointer to it.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starting from ignored, an accepted event afterwards can only mean that the window took it.
    enter.ignore();
    QApplication::sendEvent(&form, &enter);
    QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropped.ignore();
    QApplication::sendEvent(&form, &dropped);
    return {enter.isAccepted(), dropped.isAccepted()};
}

TEST_P(OpenAnyWayTest, ADroppedCollectionOrBackupIsOpenedAndOtherDropsAreIgnored)
{
    const QString show = goodCollection(QStringLiteral("Show.json"));
    const QString backup =
        window.write(window.place(QStringLiteral("Show.json.bak")), readAll(window.hostFile(show)));
    const QString notes = window.write(window.place(QStringLiteral("notes.txt")), "text");
    // As a file manager hands them over (forward slashes on Windows too).
    const auto url = [&](const QString &path) {
        return QUrl::fromLocalFile(window.dialogForm(path));
    };
    // Each entry breaks one condition of a usable drop: the right kind of file, exactly one of
    // them, and a local one. The last entry carries no URL at all.
    const std::vector<std::pair<const char *, QList<QUrl>>> ignored = {
        {"another kind of file", {url(notes)}},
        {"two collections", {url(show), url(backup)}},
        {"no local file", {QUrl(QStringLiteral("https://example.com/Show.json"))}},
        {"nothing", {}},
    };
    for (const auto &[what, urls] : ignored) {
        SCOPED_TRACE(what);
        EXPECT_EQ(drop(*window.form, urls), std::make_pair(false, false));
        EXPECT_FALSE(window.form->isAnalysing());
        // Nothing has been opened in this window yet, so an empty name shows that the refused drop
        // left no trace.
        EXPECT_TRUE(window.form->openedFileName().isEmpty());
    }

    // The backup comes first, so each drop changes the opened file and the name check cannot pass
    // on the result of the drop before.
    for (const QString &path : {backup, show}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(drop(*window.form, {url(path)}), std::make_pair(true, true));
        window.form->waitForAnalysis();
        EXPECT_EQ(window.form->openedFileName(), path);
        EXPECT_EQ(window.form->statusText(), QStringLiteral("All media files verified"));
    }
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show"));

    // While an analysis runs a drop is refused, as the open button is.
    ASSERT_TRUE(window.form->openPath(window.dialogForm(backup)));
    // No event loop has run since openPath, so the analysis is still under way when the drop
    // arrives. The refused file must not be queued either: the backup is still the open one
    // afterwards.
    EXPECT_EQ(drop(*window.form, {url(show)}), std::make_pair(false, false));
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->openedFileName(), backup);
}

TEST_P(OpenAnyWayTest, AStartPageRowOpensItsCollection)
{
    const QString show = goodCollection(QStringLiteral("scenes/Show.json"));
    KnownCollection entry;
    entry.path = show;
    entry.fileName = QStringLiteral("Show.json");
    entry.name = QStringLiteral("My show");
    entry.lastChange = QDateTime::currentDateTime();
    KnownCollection other = entry;
    // This file is never written, so opening the wrong row could not end with the expected name
    // and a verified status.
    other.path = window.place(QStringLiteral("scenes/Other.json"));
    other.fileName = QStringLiteral("Other.json");
    StartPage *page = window.form->startPage();
    ASSERT_NE(page, nullptr);
    // Puts the wanted collection in row 1, behind the other, to tell the clicked row from a
    // default first one.
    page->setCollections({other, entry});

    window.form->show();
    // The row's rectangle is usable for clicks only once the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
    QTableWidget *list = page->list();
    // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and
    // not to the table itself.
    const QRect row = list->visualItemRect(list->item(1, StartPage::NameColumn));
    // A double-click is a press and release, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->openedFileName(), show);
    EXPECT_EQ(window.form->statusText(), QStringLiteral("All media files verified"));
    EXPECT_EQ(window.form->MainTabControl()->currentWidget()->objectName(),
              QStringLiteral("OpenItem"));
}

// Gives the window two collection folders, an ordinary one and a moved one, in host style because
// the listing reads real folders. The folders themselves are created by the tests, which decide
// what lies in them.
class StartPageTest : public ::testing::Test
{
protected:
    WindowHarness window{
        hostPathStyle(),
        {{QStringLiteral("config/obs-studio/basic/scenes"), CollectionFolderKind::Ordinary},
         {QStringLiteral("moved"), CollectionFolderKind::Moved}}};

    StartPage *page() const { return window.form->startPage(); }
    QString text(int row, int column) const { return page()->list()->item(row, column)->text(); }
    // Writes a collection whose last change lies hoursAgo back.
    QString collection(const QString &relative, const QByteArray &bytes, int hoursAgo)
    {
        const QString path = window.files.write(relative, bytes);
        QFile file(path);
        // setFileTime works only on an open file, and writing has to finish before it, or the
        // write would set the time anew.
        file.open(QIODevice::ReadWrite);
        // Counts back in seconds: 3 hours become -10800. Distinct ages give the newest-first order
        // a single right answer.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursAgo),
                         QFileDevice::FileModificationTime);
        return path;
    }
};

TEST_F(StartPageTest, ListsTheCollectionsByNameNewestFirstAndEnterOpensOne)
{
    const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
    const QString scenes = QStringLiteral("config/obs-studio/basic/scenes/");
    const QByteArray show = collectionJson(QStringLiteral("Friday \u00C4 show"), {{"Logo", logo}});
    // The ages are 3, 2, 1 and 4 hours, written out of order, so the list must read Broken, the
    // backup, Show, Moved. Neither the order of writing nor that of the names gives this result.
    const QString showPath = collection(scenes + "Show.json", show, 3);
    collection(scenes + "Show.json.bak", show, 2);
    // Cut off in the middle, so no name can be read; the row is still listed, with the reason in
    // place of the name.
    collection(scenes + "Broken.json", "{ \"name\": 1", 1);
    collection(QStringLiteral("moved/Moved.json"), collectionJson("Elsewhere", {}), 4);
    page()->refresh();
    // The listing is filled in after refresh() returns, so the rows may be read only from here on.
    page()->waitForListing();

    QTableWidget *list = page()->list();
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_TRUE(list->isVisibleTo(window.form.get()));
    const QStringList expected[] = {
        {"Unreadable: no scene collection name", "Broken.json", "OBS Studio"},
        {"Friday \u00C4 show (backup)", "Show.json.bak", "OBS Studio"},
        {"Friday \u00C4 show", "Show.json", "OBS Studio"},
        {"Elsewhere", "Moved.json", "moved folder"},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(text(row, column), expected[row][column]) << row << "," << column;
        // The wording of the time is left open; only its presence is checked.
        EXPECT_FALSE(text(row, StartPage::ChangedColumn).isEmpty());
    }

    list->setFocus();
    // Row 2 is Show.json in the order just checked, a good collection that is not the first row.
    list->setCurrentCell(2, StartPage::NameColumn);
    QTest::keyClick(list, Qt::Key_Return);
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->openedFileName(), QDir::toNativeSeparators(showPath));
    EXPECT_EQ(window.form->statusText(), QStringLiteral("All media files verified"));
}

TEST_F(StartPageTest, SaysSoWhenThereIsNothingToList)
{
    // The folders exist but hold no collection.
    window.files.makeFolder(QStringLiteral("config/obs-studio/basic/scenes"));
    page()->refresh();
    page()->waitForListing();
    EXPECT_FALSE(page()->list()->isVisibleTo(window.form.get()));
    EXPECT_TRUE(page()->summary()->text().contains(QStringLiteral("hold no collection")));

    // Made without any collection folders, to tell "no folder found" from "folders found but
    // empty", which has its own message above.
    WindowHarness withoutFolders;
    StartPage *empty = withoutFolders.form->startPage();
    EXPECT_FALSE(empty->list()->isVisibleTo(withoutFolders.form.get()));
    EXPECT_TRUE(empty->summary()->text().startsWith(
        QStringLiteral("No OBS Studio scene collection folder was found")));
}

TEST_F(StartPageTest, ANewCollectionIsSavedInTheFolderItsSourceCameFromAndDropsWaitForClose)
{
    const QString usual = window.files.makeFolder(QStringLiteral("config/obs-studio/basic/scenes"));
    const QString moved = window.files.makeFolder(QStringLiteral("moved"));
    const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
    const QString fromMoved = window.collection("moved/Show.json", "Show", {{"Logo", logo}});
    const QString fromElsewhere = window.collection("show/Other.json", "Other", {{"Logo", logo}});
    window.dialogs().answerYes = true;
    // The spy is set up before the click for the same reason as in any attempt: a quick end would
    // otherwise be missed. Each call needs its own target folder, so the second run does not meet
    // the first one's copies.
    const auto migrateTo = [&](const QString &target) {
        window.dialogs().nextFolder = window.files.filePath(target);
        QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
        window.child<QPushButton>("MigrateButton")->click();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(20000));
        }
    };

    window.open(fromMoved);
    migrateTo(QStringLiteral("target1"));
    // Show.json and its migrated copy: the new file went to the moved folder its source came from,
    // not to the ordinary one.
    EXPECT_EQ(QDir(moved).entryList(QDir::Files).size(), 2);
    // Until "Close" a drop is refused, as the open button is.
    EXPECT_EQ(drop(*window.form, {QUrl::fromLocalFile(fromElsewhere)}),
              std::make_pair(false, false));
    EXPECT_EQ(window.form->openedFileName(), fromMoved);
    // The same drop that was just refused is taken after this click, so only the migration state
    // stood in its way.
    window.child<QPushButton>("Button4")->click();

    EXPECT_EQ(drop(*window.form, {QUrl::fromLocalFile(fromElsewhere)}), std::make_pair(true, true));
    window.form->waitForAnalysis();
    migrateTo(QStringLiteral("target2"));
    // The source came from a folder that is not a collection folder, so the new file goes to the
    // ordinary one, and the moved folder keeps its two files.
    EXPECT_EQ(QDir(usual).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(moved).entryList(QDir::Files).size(), 2);
}

} // namespace
