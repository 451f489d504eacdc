#include "app/OpenItemTab.h"
#include "app/WindowHarness.h"
#include "review/PreviewKind.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "review/ScaledPicture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVideoWidget>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Rows of the fixture collection, in catalogue order.
enum Row
{
    Logo = 1,  // media/logo.png, a real 40x30 picture
    Clip,      // media/clip.MP4, exists
    Song,      // media/song.flac, exists
    Slides,    // media/slides, a folder
    Lost,      // media/lost.png, missing
    Upper,     // Media/upper.png, same folder but for the letter case
    Elsewhere, // other/x.png
    RowCount = Elsewhere
};

// The review pane in the host's path style and in Windows style.
class ReviewPaneTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};
    // The media folder as the folder list shows it, with its separator.
    QString media = withTrailingSeparator(window.place("media"), GetParam());

    void SetUp() override
    {
        window.picture("media/logo.png", {40, 30});
        window.write(window.place("media/clip.MP4"), "not really a film");
        window.write(window.place("media/song.flac"), "not really a song");
        QDir().mkpath(window.hostFile(window.place("media/slides")));
        window.picture("Media/upper.png", {4, 4});
        window.picture("other/x.png", {4, 4});
        collection = window.collection("Show.json", "Show",
                                       {{"Logo", media + "logo.png"},
                                        {"Clip", media + "clip.MP4", "ffmpeg_source"},
                                        {"Song", media + "song.flac", "ffmpeg_source"},
                                        {"Slides", window.place("media/slides"), "slideshow"},
                                        {"Lost", media + "lost.png"},
                                        {"Upper", window.place("Media/upper.png")},
                                        {"Elsewhere", window.place("other/x.png")}});
        window.open(collection);
        ASSERT_EQ(catalogue().SourceCount(), RowCount);
        window.form->show();
        QApplication::setActiveWindow(window.form.get());
    }

    const Catalogue &catalogue() const { return window.form->catalogue(); }
    ReviewListView *list() const { return window.child<ReviewListView>("MasterListBox"); }
    PreviewPane *preview() const { return window.form->openItemTab()->preview(); }
    const QPixmap &shownPicture() const { return preview()->DisplayFileImage()->picture(); }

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
    void select(Row row) { list()->selectRow(row - 1); }
    void clickFolder(const QString &folder)
    {
        QListWidget *folders = window.child<QListWidget>("Folderlist");
        const QList<QListWidgetItem *> found = folders->findItems(folder, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << folder.toStdString();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          folders->visualItemRect(found.first()).center());
    }

    QString collection;
};

// The list shows the model, whose own tests cover each rule; here only the
// wiring: the rows and columns as shown, the two buttons and a new analysis.
TEST_P(ReviewPaneTest, TheListShowsTheModelAndTheButtonsAndANewAnalysisReachIt)
{
    QAbstractItemModel *model = list()->model();
    ASSERT_EQ(model->rowCount(), RowCount);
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
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, true));
    EXPECT_EQ(ticks(), std::vector<bool>(RowCount, true));
    QTest::mouseClick(window.child<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, false));
    EXPECT_EQ(ticks(), std::vector<bool>(RowCount, false));

    QTest::mouseClick(window.child<QPushButton>("Button7"), Qt::LeftButton);
    clickFolder(media);
    window.open(collection);
    EXPECT_EQ(marks(), std::vector<bool>(RowCount, false));
    EXPECT_EQ(ticks(), std::vector<bool>(RowCount, false));
}

TEST_P(ReviewPaneTest, TickingARowsBoxMarksThatRowOnly)
{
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
    ASSERT_NE(preview()->MediaPlayer1(), nullptr);
    EXPECT_EQ(preview()->MediaPlayer1()->source(), QUrl::fromLocalFile(media + "clip.MP4"));
    EXPECT_TRUE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));

    // A picture after a video stops it first.
    select(Song);
    EXPECT_FALSE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));
    EXPECT_EQ(preview()->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
    EXPECT_EQ(shownPicture().cacheKey(), preview()->pictures().AUDIO.cacheKey());
    EXPECT_TRUE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());

    select(Lost);
    EXPECT_TRUE(shownPicture().isNull());

    select(Slides);
    EXPECT_EQ(shownPicture().cacheKey(), preview()->pictures().StatusDir.cacheKey());
    EXPECT_FALSE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());
}

TEST_P(ReviewPaneTest, OpeningTheReportTabStopsPlaybackAndClearsTheSelection)
{
    select(Clip);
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
    select(Lost);
    openFile->trigger();
    openDir->trigger();
    select(Slides);
    openDir->trigger();
    const QString slides = window.place("media/slides");
    EXPECT_EQ(window.shellCalls, (std::vector<ShellCall>{{"item", media + "lost.png", {}},
                                                         {"folder", media + "lost.png", media},
                                                         {"folder", slides, media}}));
}

std::string styleName(const ::testing::TestParamInfo<PathStyle> &info)
{
    return info.param == PathStyle::Windows ? "WindowsPaths" : "HostPaths";
}

INSTANTIATE_TEST_SUITE_P(BothStyles, ReviewPaneTest,
                         ::testing::Values(hostPathStyle(), PathStyle::Windows), styleName);

TEST(PreviewKindTest, ExtensionDecidesHowAFileIsPreviewed)
{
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
