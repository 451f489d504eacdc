// The review list and the preview as the user works them: the preview waits
// for the selection to rest, says when a file is missing or cannot be
// played, offers play/pause, mute and volume, and follows the filter; the
// list takes Home, End, typed names and Space; excluded rows and folders
// show that they are excluded; a failed open is said.
#include "app/OpenItemTab.h"
#include "app/WindowHarness.h"
#include "review/ExclusionPanel.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "review/ReviewSortProxy.h"
#include "review/ScaledPicture.h"
#include "support/PathStyles.h"

#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVideoWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Rows of the fixture collection, in catalogue order.
enum Row
{
    // Starts at 1 so that a value can index SourceList directly. The model counts from 0, which is
    // why the tests write Logo - 1 or Clip - 1 for a model row.
    Logo = 1, // media/logo.png, a real picture
    Clip,     // media/clip.mp4, not a film at all
    Lost,     // media/lost.png, missing
    Tune,     // media/tune.wav, a real sound of silence
    Alpha,    // other/alpha song.png
    Alpine,   // other/alpine.png
    // Equals the number of rows because counting starts at 1: six here. It must name the last row,
    // and SetUp checks it against the loaded catalogue.
    RowCount = Alpine
};

// Ten seconds of 8 kHz mono silence as a WAV file: it plays on through the test.
QByteArray silentWav()
{
    // 80000 samples at 8000 a second make the ten seconds. Each sample is one byte, so the same
    // number serves as the data size.
    const quint32 samples = 80000;
    QByteArray bytes;
    // WAV numbers are stored lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](quint16 v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char(v >> 8));
    };
    bytes.append("RIFF");
    // Size of everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples, 80036 in all.
    put32(36 + samples);
    bytes.append("WAVEfmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(8000);
    // Bytes per second, equal to the sample rate because a mono 8-bit sample takes one byte. The
    // next two fields are the bytes per sample frame and the bits per sample; all of them must
    // change together.
    put32(8000);
    put16(1);
    put16(8);
    bytes.append("data");
    put32(samples);
    // 8-bit WAV samples are unsigned, so silence is the middle value 0x80 and not 0.
    bytes.append(QByteArray(samples, char(0x80)));
    return bytes;
}

// Waits up to limit ms for done.
bool waitFor(const std::function<bool()> &done, int limit = 5000)
{
    // qWait keeps the event loop running, without which timers and the media player could not move
    // on. Only the 10 ms steps are counted, so the real time can run somewhat over the limit.
    for (int waited = 0; !done() && waited < limit; waited += 10)
        QTest::qWait(10);
    // Asked once more, so a condition met during the last step still counts.
    return done();
}

class ReviewWindowTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    // The parameter is already set while the fixture is constructed, so the harness can take its
    // path style here.
    WindowHarness window{GetParam()};

    void SetUp() override
    {
        window.picture("media/logo.png", {40, 30});
        // The file exists but holds no film, which tells the unplayable case apart from the
        // missing one; media/lost.png is left unwritten for that.
        window.write(window.place("media/clip.mp4"), "not really a film");
        window.write(window.place("media/tune.wav"), silentWav());
        window.picture("other/alpha song.png", {4, 4});
        window.picture("other/alpine.png", {4, 4});
        window.open(window.collection("Show.json", "Show",
                                      {{"Logo", window.place("media/logo.png")},
                                       {"Clip", window.place("media/clip.mp4"), "ffmpeg_source"},
                                       {"Lost", window.place("media/lost.png")},
                                       {"Tune", window.place("media/tune.wav"), "ffmpeg_source"},
                                       {"Alpha song", window.place("other/alpha song.png")},
                                       {"Alpine", window.place("other/alpine.png")}}));
        // Ties the Row values to the list above. A fatal failure in SetUp keeps the test body from
        // running with wrong row numbers.
        ASSERT_EQ(catalogue().SourceCount(), RowCount);
        window.form->show();
        // Key presses and focus need an active window, and the colour test needs one that is
        // really drawn.
        QApplication::setActiveWindow(window.form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
    }

    const Catalogue &catalogue() const { return window.form->catalogue(); }
    ReviewListView *list() const { return window.child<ReviewListView>("MasterListBox"); }
    PreviewPane *preview() const { return window.form->openItemTab()->preview(); }
    QLabel *words() const { return window.child<QLabel>("PreviewDescription"); }
    // Asks whether the label would be seen within the form, so a label in a hidden tab or panel
    // counts as not shown.
    bool wordsShown() const { return words()->isVisibleTo(window.form.get()); }
    bool shown(const char *name) const
    {
        return window.child<QWidget>(name)->isVisibleTo(window.form.get());
    }
    QString media(const QString &name) const
    {
        return withTrailingSeparator(window.place("media"), GetParam()) + name;
    }
    // Selects a row and waits until its preview has started.
    void select(Row row)
    {
        // Goes through the proxy because the view row shifts when a filter hides rows. Tests that
        // pass Logo - 1 directly rely on the unfiltered catalogue order.
        list()->selectRow(list()->proxy()->viewRow(row));
        // Waits for the preview to begin, not for its outcome; errors from the player can come
        // later. A failed assertion leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(waitFor([&] { return !preview()->isWaitingToPreview(); }));
    }
    QListWidgetItem *folderEntry(const QString &relative) const
    {
        auto *folders = window.child<QListWidget>("Folderlist");
        // Folder entries end in a separator, and the match is exact, so the text has to be built
        // the same way.
        const QString folder = withTrailingSeparator(window.place(relative), GetParam());
        const QList<QListWidgetItem *> found = folders->findItems(folder, Qt::MatchExactly);
        // Null for a duplicate as well as for a missing entry, so the callers' null checks cover
        // both.
        return found.size() == 1 ? found.first() : nullptr;
    }
    void clickFolder(QListWidgetItem *entry)
    {
        auto *folders = window.child<QListWidget>("Folderlist");
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          folders->visualItemRect(entry).center());
    }
};

TEST_P(ReviewWindowTest, APreviewStartsOnlyOnceTheSelectionRests)
{
    list()->setFocus();
    // Row 0 is Logo, and the five key presses that follow pass Clip, Lost, Tune and Alpha to end
    // on Alpine.
    list()->selectRow(0);
    for (int i = 0; i < RowCount - 1; ++i)
        QTest::keyClick(list(), Qt::Key_Down);
    // Passed over, the video row started nothing; the last row waits.
    EXPECT_EQ(list()->selectedSourceRow(), Alpine);
    EXPECT_TRUE(preview()->isWaitingToPreview());
    // The player is made on demand, so null proves that neither Clip nor Tune was started on the
    // way.
    EXPECT_EQ(preview()->MediaPlayer1(), nullptr);
    EXPECT_TRUE(preview()->DisplayFileImage()->picture().isNull());
    // The selected path follows the selection at once; only the preview is held back.
    EXPECT_EQ(catalogue().SelectedItemPath, window.place("other/alpine.png"));
    ASSERT_TRUE(waitFor([&] { return !preview()->isWaitingToPreview(); }));
    EXPECT_EQ(preview()->DisplayFileImage()->picture().size(), QSize(4, 4));
    EXPECT_EQ(preview()->MediaPlayer1(), nullptr);

    // A row left before it rests is not previewed, nor after the tab changes.
    list()->selectRow(Logo - 1);
    window.form->MainTabControl()->setCurrentWidget(window.child<QWidget>("Reporting"));
    EXPECT_FALSE(preview()->isWaitingToPreview());
    // Waits past the settling time with 50 ms to spare, so a preview that was merely late would
    // still be caught.
    QTest::qWait(PreviewPane::kSettleMs + 50);
    EXPECT_TRUE(preview()->DisplayFileImage()->picture().isNull());
}

TEST_P(ReviewWindowTest, AMissingFileAndAnUnplayableFileAreSaidSo)
{
    select(Lost);
    EXPECT_TRUE(wordsShown());
    EXPECT_EQ(words()->text(), QStringLiteral("The file is missing: lost.png"));
    EXPECT_TRUE(preview()->DisplayFileImage()->picture().isNull());
    // Nothing to open; its folder still is.
    EXPECT_FALSE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());
    EXPECT_TRUE(window.form->findChild<QAction *>("OpenDirMenue")->isEnabled());

    select(Clip);
    EXPECT_TRUE(window.form->findChild<QAction *>("OpenFileMenue")->isEnabled());
    // A missing file is known at once, but an unplayable one shows itself only when the player has
    // tried it, hence a second and longer wait after select().
    ASSERT_TRUE(waitFor([&] { return wordsShown(); }, 10000));
    // Just the fixed beginning is compared, because the reason after it comes from the player and
    // can differ between systems.
    EXPECT_TRUE(words()->text().startsWith(QStringLiteral("This file cannot be played here: ")))
        << words()->text().toStdString();
    EXPECT_FALSE(shown("PreviewControls"));
    EXPECT_FALSE(preview()->MediaPlayerControl1()->isVisibleTo(window.form.get()));

    select(Logo);
    EXPECT_FALSE(wordsShown());
    EXPECT_EQ(preview()->DisplayFileImage()->picture().size(), QSize(40, 30));
}

TEST_P(ReviewWindowTest, ASoundCanBePausedMutedAndTurnedDown)
{
    EXPECT_FALSE(shown("PreviewControls"));
    select(Tune);
    ASSERT_TRUE(shown("PreviewControls"));
    auto *playPause = window.child<QPushButton>("PreviewPlayPause");
    auto *mute = window.child<QPushButton>("PreviewMute");
    auto *volume = window.child<QSlider>("PreviewVolume");
    // Fetched after the selection, as there is no player before the first sound or film is
    // previewed.
    QAudioOutput *output = preview()->MediaPlayer1()->audioOutput();
    EXPECT_EQ(volume->value(), PreviewPane::kStartVolume);
    // The slider counts in percent while the output takes 0 to 1, so 20 on the slider becomes 0.2.
    EXPECT_FLOAT_EQ(output->volume(), PreviewPane::kStartVolume / 100.0f);
    volume->setValue(20);
    EXPECT_FLOAT_EQ(output->volume(), 0.2f);

    EXPECT_FALSE(output->isMuted());
    mute->click();
    EXPECT_TRUE(output->isMuted());
    // The button names what the next click does. The & marks the shortcut letter, so it is part of
    // the text compared.
    EXPECT_EQ(mute->text(), QStringLiteral("Unmu&te"));
    mute->click();
    EXPECT_FALSE(output->isMuted());

    QMediaPlayer *player = preview()->MediaPlayer1();
    // Playback starts some time after play is asked for, and pausing earlier would leave the state
    // checks to chance.
    ASSERT_TRUE(
        waitFor([&] { return player->playbackState() == QMediaPlayer::PlayingState; }, 3000));
    playPause->click();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
    EXPECT_EQ(playPause->text(), QStringLiteral("Pl&ay"));
    playPause->click();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(playPause->text(), QStringLiteral("P&ause"));

    // Leaving the row silences the sound and takes the bar away at once;
    // the player stops when the selection rests.
    list()->selectRow(Logo - 1);
    // Checked before any wait: the sound must go with the row, although the player itself is
    // stopped only after the selection rests.
    EXPECT_TRUE(output->isMuted());
    EXPECT_FALSE(shown("PreviewControls"));
    ASSERT_TRUE(waitFor([&] { return !preview()->isWaitingToPreview(); }));
    // The pointers taken earlier are used again here, so the player and its output have to outlive
    // the change of row.
    EXPECT_EQ(player->playbackState(), QMediaPlayer::StoppedState);
    select(Tune);
    EXPECT_FALSE(output->isMuted()); // the user's choice again
}

// Two things decide the sound: the rule set for being live and the user's own mute button. The
// button wins for the preview that is playing, the rule for each new start.
TEST_P(ReviewWindowTest, WhileOBSIsLiveEveryPreviewStartsMuted)
{
    select(Tune);
    QAudioOutput *output = preview()->MediaPlayer1()->audioOutput();
    EXPECT_FALSE(output->isMuted());
    preview()->setStartMuted(true); // going live mutes what plays now
    EXPECT_TRUE(output->isMuted());
    window.child<QPushButton>("PreviewMute")->click();
    EXPECT_FALSE(output->isMuted()); // the user may still listen
    // Leaving and coming back makes a new start, which is muted again despite the user's unmuting
    // just before.
    select(Logo);
    select(Tune);
    EXPECT_TRUE(output->isMuted());

    // With the rule lifted, the user's choice from the button has to carry over to the next start.
    preview()->setStartMuted(false);
    window.child<QPushButton>("PreviewMute")->click();
    select(Logo);
    select(Tune);
    EXPECT_FALSE(output->isMuted());
}

TEST_P(ReviewWindowTest, ThePreviewFollowsTheMissingOnlyFilter)
{
    select(Logo);
    ASSERT_FALSE(preview()->DisplayFileImage()->picture().isNull());
    window.child<QCheckBox>("ShowMissingOnly")->click();
    // No wait after the click: the filter hides Logo, and the picture must go in the same step.
    EXPECT_TRUE(preview()->DisplayFileImage()->picture().isNull());
    EXPECT_FALSE(wordsShown());
    // Lost still fills the filtered list, so the notice for an empty one stays away.
    EXPECT_FALSE(window.child<QLabel>("NothingMissing")->isVisibleTo(window.form.get()));

    // A hidden row waiting to be previewed is not previewed either.
    window.child<QCheckBox>("ShowMissingOnly")->click();
    // The view row is looked up while the filter is off, since Alpine has none once it is hidden.
    // The filter then returns before the preview has begun.
    list()->selectRow(list()->proxy()->viewRow(Alpine));
    window.child<QCheckBox>("ShowMissingOnly")->click();
    QTest::qWait(PreviewPane::kSettleMs + 50);
    EXPECT_TRUE(preview()->DisplayFileImage()->picture().isNull());
}

TEST_P(ReviewWindowTest, ShowMissingOnlyWithNothingMissingSaysSo)
{
    // Replaces the fixture's collection by one whose single file exists, so the filter leaves no
    // row at all.
    window.open(
        window.collection("Clean.json", "Clean", {{"Logo", window.place("media/logo.png")}}));
    auto *filter = window.child<QCheckBox>("ShowMissingOnly");
    auto *nothing = window.child<QLabel>("NothingMissing");
    EXPECT_FALSE(nothing->isVisibleTo(window.form.get()));
    filter->click();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_TRUE(nothing->isVisibleTo(window.form.get()));
    EXPECT_EQ(nothing->text(), QStringLiteral("Nothing is missing"));
    filter->click();
    EXPECT_FALSE(nothing->isVisibleTo(window.form.get()));
}

TEST_P(ReviewWindowTest, HomeEndTypedNamesAndSpaceWorkAsInOtherLists)
{
    list()->setFocus();
    // Starts between the ends, so that both End and Home have to move the selection.
    list()->selectRow(Clip - 1);
    QTest::keyClick(list(), Qt::Key_End);
    EXPECT_EQ(list()->selectedSourceRow(), Alpine);
    QTest::keyClick(list(), Qt::Key_Home);
    EXPECT_EQ(list()->selectedSourceRow(), Logo);

    // Typed quickly, "alpi" passes "Alpha song" for "Alpine", whatever cell
    // is current; a Space inside a typed name is part of it.
    list()->selectionModel()->setCurrentIndex(
        list()->model()->index(Logo - 1, ReviewModel::PathColumn), QItemSelectionModel::NoUpdate);
    // The first three letters fit both names; the fourth decides for Alpine.
    QTest::keyClicks(list(), QStringLiteral("alpi"));
    EXPECT_EQ(list()->selectedSourceRow(), Alpine);
    // The pause must outlast Qt's interval for typed keys, or the next letters would be added to
    // "alpi" and match nothing.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(list(), QStringLiteral("alpha s"));
    EXPECT_EQ(list()->selectedSourceRow(), Alpha);
    // The Space before the s went into the search and did not tick the row.
    EXPECT_FALSE(catalogue().SourceList[Alpha].ExludeFromMigration);

    // Space alone, after a pause, ticks the current row.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_TRUE(catalogue().SourceList[Alpha].ExludeFromMigration);
}

TEST_P(ReviewWindowTest, ExcludedRowsAreDimmed)
{
    // The name's colour as drawn: the one farthest from the cell's background.
    auto nameColour = [&](Row row) {
        // Column 1 holds the name. Grabbing the viewport tests what is painted, not just what the
        // model reports.
        const QRect cell = list()->visualRect(list()->model()->index(row - 1, 1));
        const QImage image = list()->viewport()->grab(cell).toImage();
        // The corner pixel is taken as background, which holds as long as the text and any frame
        // stay clear of it.
        const QColor background = image.pixelColor(1, 1);
        QColor farthest = background;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Comparing distances from the background finds the text whether it is lighter or
                // darker, and passes over the softened pixels at the edges of letters.
                if (std::abs(c.lightness() - background.lightness()) >
                    std::abs(farthest.lightness() - background.lightness()))
                    farthest = c;
            }
        return farthest.lightness();
    };
    const int plain = nameColour(Alpine);
    window.child<QPushButton>("Button7")->click();
    QApplication::processEvents();
    const int dimmed = nameColour(Alpine);
    // Expects light text on a dark ground, where dimming lowers the lightness: with a plain value
    // of 220, the dimmed one must be below 190.
    EXPECT_LT(dimmed, plain - 30);
    window.child<QPushButton>("Button3")->click();
    QApplication::processEvents();
    // Button3 takes back what Button7 did, and the colour must return exactly.
    EXPECT_EQ(nameColour(Alpine), plain);
}

TEST_P(ReviewWindowTest, AFolderShowsItsStateAndASecondClickIncludesItAgain)
{
    // Both entries are kept to the end of the test, which works only while the list updates its
    // entries in place and does not rebuild them.
    QListWidgetItem *media = folderEntry("media");
    QListWidgetItem *other = folderEntry("other");
    ASSERT_NE(media, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(media->checkState(), Qt::Unchecked);

    clickFolder(media);
    for (Row row : {Logo, Clip, Lost, Tune})
        EXPECT_TRUE(catalogue().SourceList[row].ExludeFromMigration) << row;
    EXPECT_EQ(media->checkState(), Qt::Checked);
    EXPECT_EQ(other->checkState(), Qt::Unchecked);

    // One row included by hand: partly excluded, and a click excludes all.
    QModelIndex box = list()->model()->index(Clip - 1, ReviewModel::ExcludeColumn);
    // Changes the mark through the model as a tick in the list would, so the folder entry has to
    // follow changes made elsewhere.
    list()->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(media->checkState(), Qt::PartiallyChecked);
    // A click on a partly excluded folder completes the exclusion; only a fully excluded one is
    // included again. So this click restores Clip's mark, and the next clears all four.
    clickFolder(media);
    EXPECT_TRUE(catalogue().SourceList[Clip].ExludeFromMigration);
    EXPECT_EQ(media->checkState(), Qt::Checked);

    clickFolder(media);
    for (Row row : {Logo, Clip, Lost, Tune})
        EXPECT_FALSE(catalogue().SourceList[row].ExludeFromMigration) << row;
    EXPECT_EQ(media->checkState(), Qt::Unchecked);

    // The buttons reach the marks as well.
    window.child<QPushButton>("Button7")->click();
    EXPECT_EQ(other->checkState(), Qt::Checked);
}

TEST_P(ReviewWindowTest, AnItemTheSystemCannotOpenIsSaidSo)
{
    auto *status = window.child<QLabel>("ItemActionStatus");
    select(Logo);
    window.form->findChild<QAction *>("OpenFileMenue")->trigger();
    // Success says nothing; the status line is kept for failures.
    EXPECT_TRUE(status->text().isEmpty());

    // Makes the harness's shell report failure from here on, for files and folders alike.
    window.shell().opens = false;
    window.form->findChild<QAction *>("OpenFileMenue")->trigger();
    // The message names the full path in the style under test, and the one for the folder still
    // names the file.
    EXPECT_EQ(status->text(),
              QStringLiteral("The system could not open ") + media(QStringLiteral("logo.png")));
    window.form->findChild<QAction *>("OpenDirMenue")->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("The system could not open the folder of ") +
                                  media(QStringLiteral("logo.png")));
    // The next selection starts afresh.
    select(Tune);
    EXPECT_TRUE(status->text().isEmpty());
}

// Runs every test of this fixture once for each path style, with the style in the test's name.
INSTANTIATE_TEST_SUITE_P(BothStyles, ReviewWindowTest, bothPathStyles(), pathStyleName);

} // namespace
