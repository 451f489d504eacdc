/*
 * Drives the review pane of a real window with simulated clicks and keys, and checks that list,
 * preview, menu and catalogue agree. For each test the fixture writes media files, opens a
 * collection of nine items and shows the window. Tests act on the view, then read back the
 * catalogue's marks, the view's check boxes or the previewed item. Rows count from 1 in the
 * catalogue but from 0 in the view, and once the view is sorted or filtered the proxy must
 * translate between them. A final table test checks previewKindOf without a window.
 */
#include "app/OpenItemTab.h"
#include "app/WindowHarness.h"
#include "review/PreviewKind.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "review/ReviewSortProxy.h"
#include "review/ScaledPicture.h"
#include "support/PathStyles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVideoWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Calls back on every paint of a widget.
class PaintWatch : public QObject
{
public:
    // The watched widget must outlive this object, because the destructor calls it to take the
    // filter off again.
    PaintWatch(QWidget *watched, std::function<void()> onPaint)
        : m_watched(watched), m_onPaint(std::move(onPaint))
    {
        watched->installEventFilter(this);
    }
    ~PaintWatch() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter runs before the widget handles the event, so the callback sees the state the
        // coming paint is about to draw.
        if (event->type() == QEvent::Paint)
            m_onPaint();
        // Returning false passes the event on; true would swallow it and the widget would never
        // draw itself.
        return false;
    }

private:
    QWidget *m_watched;
    std::function<void()> m_onPaint;
};

// Rows of the fixture collection, in catalogue order.
enum Row
{
    // Starts at 1 because SourceList is indexed from 1. The vectors from marks() and ticks() start
    // at 0, so Song, which is 3, is found at index 2.
    Logo = 1,  // media/logo.png, a real 40x30 picture
    Clip,      // media/clip.MP4, exists
    Song,      // media/song.flac, exists
    Slides,    // media/slides, a folder
    Lost,      // media/lost.png, missing
    Upper,     // Media/upper.png, same folder but for the letter case
    Elsewhere, // other/x.png
    Tune,      // extra/tune.mp3, exists
    Spinner,   // extra/spin.gif, an animated picture of two frames
    // An alias of the last row, not a row of its own. A new row goes before it, and RowCount must
    // then name the new last one.
    RowCount = Spinner
};

// A 1x1 GIF of two frames, red then blue, 100 ms each, looping.
QByteArray animatedGif()
{
    return QByteArray::fromHex("47494638396101000100800000"             // header, screen of 1x1
                               "ff00000000ff"                           // colours: red, blue
                               "21ff0b4e45545343415045322e300301000000" // loop for ever
                               "21f904000a000000"                       // 100 ms
                               "2c0000000001000100000202440100"         // frame: red
                               "21f904000a000000"                       // 100 ms
                               "2c00000000010001000002024c0100"         // frame: blue
                               "3b");
}

// The review pane in the host's path style and in Windows style.
class ReviewPaneTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    // Declared before media, whose initialiser already calls window.place(); members are
    // initialised in the order of declaration.
    WindowHarness window{GetParam()};
    // The media folder as the folder list shows it, with its separator.
    QString media = withTrailingSeparator(window.place("media"), GetParam());

    void SetUp() override
    {
        // The files must be on disk before the collection is opened, since the analysis decides
        // then which items exist. Nothing is written for media/lost.png, which makes Lost the one
        // missing item.
        window.picture("media/logo.png", {40, 30});
        window.write(window.place("media/clip.MP4"), "not really a film");
        window.write(window.place("media/song.flac"), "not really a song");
        QDir().mkpath(window.hostFile(window.place("media/slides")));
        window.picture("Media/upper.png", {4, 4});
        window.picture("other/x.png", {4, 4});
        window.write(window.place("extra/tune.mp3"), "not really a tune");
        window.write(window.place("extra/spin.gif"), animatedGif());
        // The entries must stand in the order of the Row enum, because the tests use its values as
        // catalogue indexes.
        collection = window.collection("Show.json", "Show",
                                       {{"Logo", media + "logo.png"},
                                        {"Clip", media + "clip.MP4", "ffmpeg_source"},
                                        {"Song", media + "song.flac", "ffmpeg_source"},
                                        {"Slides", window.place("media/slides"), "slideshow"},
                                        {"Lost", media + "lost.png"},
                                        {"Upper", window.place("Media/upper.png")},
                                        {"Elsewhere", window.place("other/x.png")},
                                        {"Tune", window.place("extra/tune.mp3"), "ffmpeg_source"},
                                        {"Spinner", window.place("extra/spin.gif")}});
        window.open(collection);
        // A fatal failure in SetUp keeps the test body from running, so no test indexes rows that
        // are not there.
        ASSERT_EQ(catalogue().SourceCount(), RowCount);
        window.form->show();
        // Qt reports a focus widget only for an active window, and the folder click test asks
        // which button has the focus.
        QApplication::setActiveWindow(window.form.get());
    }

    // The accessors fetch from the window at each call, so a test sees the state after its last
    // action without holding on to old pointers.
    const Catalogue &catalogue() const { return window.form->catalogue(); }
    ReviewListView *list() const { return window.child<ReviewListView>("MasterListBox"); }
    PreviewPane *preview() const { return window.form->openItemTab()->preview(); }
    const QPixmap &shownPicture() const { return preview()->DisplayFileImage()->picture(); }

    // Reads the marks from the catalogue, in catalogue order. ticks() reads the view in view
    // order, so the two vectors can be compared directly only while the list is neither sorted nor
    // filtered.
    std::vector<bool> marks() const
    {
        std::vector<bool> result;
        for (const TSource &row : catalogue().SourceList)
            result.push_back(row.ExludeFromMigration);
        return result;
    }
    // What the view's check boxes show, row by row.
    std::vector<bool> ticks() const
    {
        std::vector<bool> result;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            result.push_back(list()
                                 ->model()
                                 ->index(r, ReviewModel::ExcludeColumn)
                                 .data(Qt::CheckStateRole)
                                 .toInt() == Qt::Checked);
        return result;
    }
    // Selects view row r and waits until its preview has started.
    void selectViewRow(int r)
    {
        // The preview starts some time after the selection changes, so the event loop is run in
        // steps of 10 ms, for about 5 seconds at most. Running out of time is no failure here; the
        // checks that follow in the test will report it.
        list()->selectRow(r);
        for (int waited = 0; preview()->isWaitingToPreview() && waited < 5000; waited += 10)
            QTest::qWait(10);
    }
    // Turns a catalogue row into a view row by subtracting 1, so Clip, which is 2, becomes view
    // row 1. This holds only in the unsorted, unfiltered list; elsewhere take the row from the
    // proxy and call selectViewRow().
    void select(Row row) { selectViewRow(row - 1); }
    // The catalogue row shown at view row r.
    int shownAt(int r) const { return list()->proxy()->sourceRow(list()->model()->index(r, 0)); }
    QString nameAt(int r) const
    {
        return list()->model()->index(r, ReviewModel::NameColumn).data().toString();
    }
    void clickBox(int viewRow)
    {
        // Takes a view row. The cell is scrolled into sight first, because visualRect() gives
        // viewport coordinates and a click outside the viewport would miss. The point lies 10
        // pixels in from the left edge, where the check box is, not in the middle of the cell.
        const QModelIndex box = list()->model()->index(viewRow, ReviewModel::ExcludeColumn);
        list()->scrollTo(box);
        const QRect cell = list()->visualRect(box);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 10, cell.center().y()));
    }
    void clickFolder(const QString &folder)
    {
        QListWidget *folders = window.child<QListWidget>("Folderlist");
        const QList<QListWidgetItem *> found = folders->findItems(folder, Qt::MatchExactly);
        // The match is exact and regards letter case, so the folder must be given with its
        // trailing separator, and "media/" does not find "Media/". A failed assertion leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(found.size(), 1) << folder.toStdString();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          folders->visualItemRect(found.first()).center());
    }

    // Path of the collection file, kept so that a test can open the same collection a second time.
    QString collection;
};

// The list shows the model, whose own tests cover each rule; here only the
// wiring: the rows and columns as shown, the two buttons and a new analysis.
TEST_P(ReviewPaneTest, TheListShowsTheModelAndTheButtonsAndANewAnalysisReachIt)
{
    QAbstractItemModel *model = list()->model();
    ASSERT_EQ(model->rowCount(), RowCount);
    // n is the catalogue row and n - 1 the view row; the list is still unsorted, so they show the
    // same item.
    for (int n = 1; n <= RowCount; ++n) {
        const TSource &row = catalogue().SourceList[n];
        auto text = [&](int column) { return model->index(n - 1, column).data().toString(); };
        EXPECT_EQ(text(ReviewModel::NameColumn), row.Name);
        EXPECT_EQ(text(ReviewModel::PathColumn), row.Filename);
        EXPECT_EQ(text(ReviewModel::TypeColumn), row.SourceType);
        EXPECT_EQ(text(ReviewModel::StatusColumn),
                  n == Lost ? QStringLiteral("file not found") : QStringLiteral("file exists"));
        EXPECT_EQ(text(ReviewModel::ScenesColumn), QStringLiteral("Main"));
        const QPixmap picture =
            model->index(n - 1, ReviewModel::IconColumn).data(Qt::DecorationRole).value<QPixmap>();
        // .flac has no badge, so its picture area stays empty.
        EXPECT_EQ(picture.isNull(), n == Song) << "row " << n;
    }
    EXPECT_EQ(list()->rowHeight(0), 50);

    QTest::mouseClick(window.child<QPushButton>("Button7"), Qt::LeftButton);
    // Each button is checked on both sides: the catalogue must have changed, and the view must
    // show the change.
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, true));
    EXPECT_EQ(ticks(), std::vector<bool>(RowCount, true));
    QTest::mouseClick(window.child<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, false));
    EXPECT_EQ(ticks(), std::vector<bool>(RowCount, false));

    // A new analysis of the same collection keeps the marks the user gave.
    QTest::mouseClick(window.child<QPushButton>("Button7"), Qt::LeftButton);
    clickFolder(media);
    // marks() returns a copy, so these values survive the new analysis that replaces the
    // catalogue's contents.
    const std::vector<bool> given = marks();
    // Rows start out unmarked, so with no mark given the comparison below would pass even if the
    // new analysis had dropped them.
    ASSERT_NE(given, std::vector<bool>(RowCount, false));
    window.open(collection);
    EXPECT_EQ(marks(), given);
    EXPECT_EQ(ticks(), given);
}

TEST_P(ReviewPaneTest, TickingARowsBoxMarksThatRowOnly)
{
    // The point is worked out once and clicked twice: the first click must set the mark and the
    // second must take it away again.
    const QRect cell =
        list()->visualRect(list()->model()->index(Song - 1, ReviewModel::ExcludeColumn));
    const QPoint box(cell.left() + 10, cell.center().y());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box);
    std::vector<bool> expected(RowCount, false);
    expected[Song - 1] = true;
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(ticks(), expected);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, false));
}

TEST_P(ReviewPaneTest, FolderClickExcludesExactlyThatFoldersItemsAndFocusesIncludeAll)
{
    // The folder row is counted under its parent; "Media/" differs in case only.
    clickFolder(media);
    // Slides is a folder itself, but its path lies directly in media, so it is marked along with
    // the files there. Upper stays unmarked in both path styles.
    std::vector<bool> expected(RowCount, false);
    for (Row row : {Logo, Clip, Song, Slides, Lost})
        expected[row - 1] = true;
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(ticks(), expected);
    EXPECT_EQ(QApplication::focusWidget(), window.child<QPushButton>("Button3"));

    // A folder click never clears a mark.
    clickFolder(withTrailingSeparator(window.place("other"), GetParam()));
    expected[Elsewhere - 1] = true;
    EXPECT_EQ(marks(), expected);
}

TEST_P(ReviewPaneTest, SelectingARowPreviewsItsItem)
{
    select(Logo);
    EXPECT_EQ(catalogue().SelectedItemPath, media + "logo.png");
    EXPECT_EQ(shownPicture().size(), QSize(40, 30));

    // A video, even with its extension in capitals, goes to the player.
    select(Clip);
    // The player is made on demand, so the pointer is checked before it is used.
    ASSERT_NE(preview()->MediaPlayer1(), nullptr);
    EXPECT_EQ(preview()->MediaPlayer1()->source(), QUrl::fromLocalFile(media + "clip.MP4"));
    // isVisibleTo() tells whether the control would show if the form did, so the answer does not
    // hang on the form being on screen.
    EXPECT_TRUE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));

    // A picture after a video stops it first.
    select(Song);
    EXPECT_FALSE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));
    EXPECT_EQ(preview()->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
    // Copies of a pixmap share its cache key, so equal keys mean that the built-in picture itself
    // is shown, with no need to compare pixels.
    EXPECT_EQ(shownPicture().cacheKey(), preview()->pictures().AUDIO.cacheKey());
    EXPECT_TRUE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());

    select(Lost);
    EXPECT_TRUE(shownPicture().isNull());
    EXPECT_FALSE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());

    select(Slides);
    // The folder exists, unlike Lost, and gets a picture of its own, yet opening it as a file
    // stays disabled.
    EXPECT_EQ(shownPicture().cacheKey(), preview()->pictures().StatusDir.cacheKey());
    EXPECT_FALSE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());
}

TEST_P(ReviewPaneTest, OpeningTheReportTabStopsPlaybackAndClearsTheSelection)
{
    select(Clip);
    // Switching the tab is the only action here; the cleared selection and the stopped player must
    // both follow from it.
    window.form->MainTabControl()->setCurrentWidget(window.child<QWidget>("Reporting"));
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));
    EXPECT_EQ(preview()->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
    // The last selected item stays the menu's target.
    EXPECT_EQ(catalogue().SelectedItemPath, media + "clip.MP4");
}

TEST_P(ReviewPaneTest, MenuEntriesHandTheItemOrItsFolderToTheShell)
{
    auto *openFile = window.form->findChild<QAction *>("OpenFileMenue");
    auto *openDir = window.form->findChild<QAction *>("OpenDirMenue");
    select(Logo);
    openFile->trigger();
    select(Lost);
    openFile->trigger(); // disabled: a missing file has nothing to open
    openDir->trigger();
    select(Slides);
    openDir->trigger();
    const QString slides = window.place("media/slides");
    // Triggering a disabled action does nothing, so Lost leaves no "item" call. Opening the folder
    // works for it all the same, as the call carries the parent folder. For Slides that is media
    // too, not the slides folder itself.
    EXPECT_EQ(window.shellCalls, (std::vector<ShellCall>{{"item", media + "logo.png", {}},
                                                         {"folder", media + "lost.png", media},
                                                         {"folder", slides, media}}));
}

// The view is sorted and filtered; every row it shows still names its own
// catalogue row for the box, the selection, the preview and the menu.
TEST_P(ReviewPaneTest, SortingKeepsMarksSelectionAndTheMenuOnTheirRows)
{
    clickBox(Song - 1);
    select(Clip);
    // Descending by name gives Upper, Tune, Spinner, Song, Slides, Lost, Logo, Elsewhere, Clip.
    // Logo thus moves from view row 0 to 6 and Clip from 1 to 8.
    list()->sortByColumn(ReviewModel::NameColumn, Qt::DescendingOrder);
    EXPECT_EQ(nameAt(0), QStringLiteral("Upper"));
    EXPECT_EQ(nameAt(RowCount - 1), QStringLiteral("Clip"));
    for (int r = 0; r < RowCount; ++r) {
        EXPECT_EQ(nameAt(r), catalogue().SourceList[shownAt(r)].Name);
        EXPECT_EQ(ticks()[r], shownAt(r) == Song) << nameAt(r).toStdString();
    }
    // The selection belongs to the item, not to the position: the catalogue row is still Clip,
    // while the selected view row has moved.
    EXPECT_EQ(list()->selectedSourceRow(), Clip);
    EXPECT_EQ(nameAt(list()->selectionModel()->selectedRows().constFirst().row()),
              QStringLiteral("Clip"));

    // A tick, a selection and the menu on a sorted row reach that row.
    const int logoRow = list()->proxy()->viewRow(Logo);
    // If Logo had kept its place, the steps below could not tell a view row from a catalogue row.
    ASSERT_NE(logoRow, Logo - 1);
    clickBox(logoRow);
    std::vector<bool> expected(RowCount, false);
    expected[Song - 1] = expected[Logo - 1] = true;
    EXPECT_EQ(marks(), expected);
    // select(Logo) would pick view row 0 here, which now shows Upper.
    selectViewRow(logoRow);
    EXPECT_EQ(catalogue().SelectedItemPath, media + "logo.png");
    EXPECT_EQ(shownPicture().size(), QSize(40, 30));
    window.form->findChild<QAction *>("OpenFileMenue")->trigger();
    EXPECT_EQ(window.shellCalls, (std::vector<ShellCall>{{"item", media + "logo.png", {}}}));

    // By status the missing item comes first; no sort is the catalogue's order.
    list()->sortByColumn(ReviewModel::StatusColumn, Qt::AscendingOrder);
    // As plain text "file exists" would sort before "file not found", so this order cannot come
    // from comparing the words shown.
    EXPECT_EQ(shownAt(0), Lost);
    list()->sortByColumn(-1, Qt::AscendingOrder);
    for (int r = 0; r < RowCount; ++r)
        EXPECT_EQ(shownAt(r), r + 1);
}

TEST_P(ReviewPaneTest, ShowMissingOnlyLeavesTheMissingRowsWithTheirStatusInRed)
{
    // The status text's colour as drawn: the one farthest from the cell's.
    auto statusColour = [&](int viewRow) {
        const QRect cell =
            list()->visualRect(list()->model()->index(viewRow, ReviewModel::StatusColumn));
        const QImage image = list()->viewport()->grab(cell).toImage();
        // A pixel just inside the corner stands for the background, as the text does not reach
        // there.
        const QRgb background = image.pixel(1, 1);
        QColor farthest = QColor::fromRgb(background);
        int distance = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Smoothed letter edges blend text and background, so the pixel farthest in
                // lightness is closest to the true text colour. On white, pure red differs by
                // about 128 but a half-faded red by only about 64. A cell without text yields its
                // background.
                const int d = std::abs(c.lightness() - QColor(background).lightness());
                if (d > distance) {
                    distance = d;
                    farthest = c;
                }
            }
        return farthest;
    };
    const QColor missing = statusColour(Lost - 1);
    // Red must clearly outweigh green for the missing item, while for a present one the two must
    // be nearly equal, as in black or grey.
    EXPECT_GT(missing.red(), missing.green() + 60);
    const QColor present = statusColour(Logo - 1);
    EXPECT_LT(std::abs(present.red() - present.green()), 20);

    select(Logo); // hidden by the filter: the selection goes with it
    auto *filter = window.child<QCheckBox>("ShowMissingOnly");
    filter->click();
    ASSERT_EQ(list()->model()->rowCount(), 1);
    EXPECT_EQ(shownAt(0), Lost);
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    // View row 0 now stands for catalogue row 5, so the click must mark Lost and not Logo.
    clickBox(0);
    EXPECT_TRUE(catalogue().SourceList[Lost].ExludeFromMigration);
    // select(Lost) would ask for view row 4, which the filtered list does not have.
    list()->selectRow(0);
    EXPECT_EQ(catalogue().SelectedItemPath, media + "lost.png");

    filter->click();
    EXPECT_EQ(list()->model()->rowCount(), RowCount);
    // Lost moves from view row 0 back to 4 when the other rows return, and stays selected.
    EXPECT_EQ(list()->selectedSourceRow(), Lost);
}

TEST_P(ReviewPaneTest, SpaceTicksTheCurrentRowAndTickingNeverSelectsOrPlays)
{
    // Set up before the click, since the spy counts only the signals sent after it was made.
    QSignalSpy changes(list(), &ReviewListView::MasterListBoxChange);
    clickBox(Clip - 1);
    EXPECT_TRUE(catalogue().SourceList[Clip].ExludeFromMigration);
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(preview()->MediaPlayer1(), nullptr); // nothing started to play

    // The clicked row is current: Space unticks it, on any of its cells.
    list()->setFocus();
    // Qt keeps the current cell apart from the selection, so Space has a row to work on although
    // nothing is selected.
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_FALSE(catalogue().SourceList[Clip].ExludeFromMigration);
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(list()->selectedSourceRow(), Song);
    // Moves to another cell of the same row, to show that Space reaches the box from there too.
    QTest::keyClick(list(), Qt::Key_Left);
    QTest::keyClick(list(), Qt::Key_Space);
    std::vector<bool> expected(RowCount, false);
    expected[Song - 1] = true;
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(ticks(), expected);
}

TEST_P(ReviewPaneTest, ASoundPlaysUnderTheAudioPictureAndAnAnimatedPictureMoves)
{
    select(Tune);
    ASSERT_NE(preview()->MediaPlayer1(), nullptr);
    EXPECT_EQ(preview()->MediaPlayer1()->source(),
              QUrl::fromLocalFile(window.place("extra/tune.mp3")));
    // A sound uses the player but not its video control, which stays hidden so that the audio
    // picture can be seen.
    EXPECT_FALSE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));
    EXPECT_EQ(shownPicture().cacheKey(), preview()->pictures().AUDIO.cacheKey());

    select(Spinner);
    EXPECT_EQ(preview()->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
    QMovie *movie = preview()->animation();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->frameCount(), 2);
    // Fetches the picture anew at each call, because the animation replaces it while the test
    // waits.
    auto shownColour = [&] { return shownPicture().toImage().pixelColor(0, 0); };
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    // Each frame lasts 100 ms and is looked at about every 20 ms, so the blue one is not easily
    // missed. After about 3 seconds the wait ends and the check below fails.
    for (int waited = 0; waited < 3000 && shownColour() != QColor(Qt::blue); waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(shownColour(), QColor(Qt::blue));

    select(Logo);
    // A still picture must leave no animation behind.
    EXPECT_EQ(preview()->animation(), nullptr);
    EXPECT_EQ(shownPicture().size(), QSize(40, 30));
}

// The media back-end takes a moment to start; until then the list already
// shows the new selection and the old picture is gone.
TEST_P(ReviewPaneTest, TheFirstVideoShowsTheNewSelectionBeforeThePlayerStarts)
{
    // A window that is not exposed gets no paint events, and the watch below would record nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
    select(Logo);
    const qint64 logo = shownPicture().cacheKey();
    // Handles the paints still waiting from selecting Logo, so that they do not end up in the
    // record.
    QApplication::processEvents();
    // What the pane held at one paint of the list: the selected catalogue row, whether the player
    // existed, and which picture was set.
    struct Painted
    {
        int row;
        bool playerMade;
        qint64 picture;
    };
    std::vector<Painted> paints;
    // Declared after paints and so destroyed before it; the callback writes to that vector by
    // reference.
    PaintWatch watch(list()->viewport(), [&] {
        paints.push_back({list()->selectedSourceRow(), preview()->MediaPlayer1() != nullptr,
                          shownPicture().cacheKey()});
    });
    select(Clip);
    ASSERT_NE(preview()->MediaPlayer1(), nullptr);
    // One paint that meets the three conditions together is enough; paints before or after that
    // moment may differ.
    EXPECT_TRUE(std::any_of(paints.begin(), paints.end(), [&](const Painted &p) {
        return p.row == Clip && !p.playerMade && p.picture != logo;
    }));
}

// Runs each test of the fixture once for each path style, with the style in the test's name.
INSTANTIATE_TEST_SUITE_P(BothStyles, ReviewPaneTest, bothPathStyles(), pathStyleName);

TEST(PreviewKindTest, ExtensionDecidesHowAFileIsPreviewed)
{
    // The letter case of the extension does not count, and only the last one does: a.png.txt is
    // judged by txt. A dot in a folder name is no extension, so /m.png/readme has none. The style
    // is given with each path, so Windows paths are tested on any host.
    const struct
    {
        const char *path;
        PathStyle style;
        PreviewKind kind;
    } cases[] = {
        {"/m/a.png", PathStyle::Posix, PreviewKind::StillImage},
        {"/m/a.JPEG", PathStyle::Posix, PreviewKind::StillImage},
        {"/m/a.webp", PathStyle::Posix, PreviewKind::StillImage},
        {"/m/a.Tga", PathStyle::Posix, PreviewKind::StillImage},
        {"C:\\m\\clip.MP4", PathStyle::Windows, PreviewKind::Playable},
        {"/m/a.3gp", PathStyle::Posix, PreviewKind::Playable},
        {"/m/a.ts", PathStyle::Posix, PreviewKind::Playable},
        {"/m/song.flac", PathStyle::Posix, PreviewKind::Other},
        {"/m/readme", PathStyle::Posix, PreviewKind::Other},
        {"/m.png/readme", PathStyle::Posix, PreviewKind::Other},
        {"C:\\m.png\\slides", PathStyle::Windows, PreviewKind::Other},
        {"/m/a.png.txt", PathStyle::Posix, PreviewKind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(previewKindOf(QString::fromUtf8(c.path), c.style), c.kind) << c.path;
}

} // namespace
