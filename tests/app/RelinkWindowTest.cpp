// Finding moved media again through the real window: the locate button, the
// search dialog, a choice among candidates, the new analysis and the save.
// The search walks real folders, so this runs in the host's path style.
#include "app/LivePanel.h"
#include "app/StatusLineLabel.h"
#include "app/WindowHarness.h"
#include "core/PathConversions.h"
#include "relink/RelinkDialog.h"
#include "review/ReviewModel.h"
#include "support/PathStyles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// The stages build on each other and cannot be reordered: the search needs missing paths, applying
// needs the dialog's choices, and the two questions about unsaved paths are asked between applying
// and saving.
TEST(RelinkWindowTest, MovedMediaAreFoundChosenAppliedAndSavedAsANewCollection)
{
    WindowHarness window;
    const QString scenes = window.form->initialFolder();
    // The saved collection is looked for in this folder at the end. mkpath makes missing parents
    // and is content when the folder is already there.
    QDir().mkpath(scenes);
    // This file shares Stream/Overlays/logo.png with the missing path, while the one in Old shares
    // just the file name, so the logo has one clear winner.
    const QString logo = window.picture("new disk/Stream/Overlays/logo.png", {8, 8});
    window.picture("new disk/Old/logo.png", {8, 8}); // loses on its folders
    // Neither a nor b matches the missing file's folder, Music, so both songs agree in the name
    // alone and tie.
    const QString songA = window.write(window.place("new disk/a/song.mp3"), "one");
    window.write(window.place("new disk/b/song.mp3"), "another");
    const QString loaded = window.collection(
        "Show.json", "Show",
        {{"Logo", "D:/Stream/Overlays/logo.png"}, {"Song", "D:/Music/song.mp3", "ffmpeg_source"}});
    // Kept from before the relink, to prove at the end that the loaded file was not touched.
    const QByteArray loadedBytes = readAll(loaded);
    window.open(loaded);
    // The user's marks outlast the new analysis the found paths bring.
    ReviewModel &rows = window.form->reviewModel();
    // Model rows count from 0 and catalogue entries from 1, so rows 0 and 1 are SourceList[1] and
    // SourceList[2] further down.
    for (int row : {0, 1})
        rows.setData(rows.index(row, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);

    auto *locate = window.child<QPushButton>("LocateButton");
    auto *save = window.child<QPushButton>("SaveRelinkedButton");
    ASSERT_NE(locate, nullptr);
    EXPECT_TRUE(locate->isEnabled());
    EXPECT_FALSE(save->isEnabled());

    // Must be set before the click, since it is the answer the folder question gets.
    window.dialogs().nextFolder = window.place("new disk");
    locate->click();
    auto *dialog = window.form->findChild<RelinkDialog *>("RelinkDialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog exists only once the button is clicked, so the spy joins after that. wait()
    // succeeds only for a signal that arrives while it waits, hence the check for one already
    // recorded.
    QSignalSpy searched(dialog, &RelinkDialog::searchFinished);
    if (searched.isEmpty()) {
        ASSERT_TRUE(searched.wait(10000));
    }
    EXPECT_EQ(dialog->searchFolders(), QStringList{window.place("new disk")});

    auto *table = dialog->findChild<QTableWidget *>("RelinkTable");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, RelinkDialog::FoundColumn)->text(), logo);
    EXPECT_EQ(table->item(0, RelinkDialog::UseColumn)->checkState(), Qt::Checked);
    // The cast yields null when the cell holds no combo box, so the assertion proves that a choice
    // is offered here, unlike the plain text in row 0.
    auto *choice = qobject_cast<QComboBox *>(table->cellWidget(1, RelinkDialog::FoundColumn));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentText(), "several candidates");
    // The prompt itself plus the two songs.
    EXPECT_EQ(choice->count(), 3);
    EXPECT_EQ(dialog->choices().size(), 1); // a tie is never decided silently
    // Picked by text, so the order of the candidates does not matter. A missing entry would give
    // index -1, clear the box and fail the next check.
    choice->setCurrentIndex(choice->findText(songA));
    // Choices are keyed by the old path with the host's separators. An absent key would give an
    // empty string, so this checks the key as well as the value.
    EXPECT_EQ(dialog->choices().value(QDir::toNativeSeparators("D:/Music/song.mp3")), songA);

    // Attached before the click so that no analysis goes uncounted: both paths must arrive in a
    // single one.
    QSignalSpy applied(window.form.get(), &TForm1::analysisApplied);
    dialog->findChild<QPushButton *>("ApplyRelinkButton")->click();
    window.form->waitForAnalysis();
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(window.child<QLabel>("AnalysisLabel")->text(), "All media files verified");
    EXPECT_EQ(window.form->catalogue().SourceList[1].Filename, logo);
    EXPECT_TRUE(window.form->catalogue().SourceList[1].ExludeFromMigration);
    EXPECT_TRUE(window.form->catalogue().SourceList[2].ExludeFromMigration);
    EXPECT_FALSE(locate->isEnabled()); // nothing is missing any more
    EXPECT_TRUE(save->isEnabled());

    // Opening another collection would lose the applied paths: asked first,
    // and No keeps them.
    window.dialogs().answerYes = false;
    // True even though the user answers No, so the result does not tell whether a load began. The
    // checks that follow do: no analysis runs and the found path is still there.
    EXPECT_TRUE(window.form->openPath(loaded));
    ASSERT_EQ(window.dialogs().questions.size(), 1);
    EXPECT_TRUE(window.dialogs().questions[0].startsWith("The found files are applied but not "
                                                         "saved."));
    EXPECT_FALSE(window.form->isAnalysing());
    EXPECT_EQ(window.form->catalogue().SourceList[1].Filename, logo);
    // So would closing the window: No keeps it open.
    window.form->show();
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(window.form->close());
    EXPECT_TRUE(window.form->isVisible());
    ASSERT_EQ(window.dialogs().questions.size(), 2);
    EXPECT_EQ(window.dialogs().questions[1], window.dialogs().questions[0]);

    save->click();
    const QString folder = withTrailingSeparator(scenes, hostPathStyle());
    const QString saved = folder + "Show (relinked 2024.3.7.9.5.3).json";
    EXPECT_TRUE(window.child<QLabel>("AnalysisLabel")->text().endsWith(saved));
    EXPECT_EQ(window.child<StatusLineLabel>("AnalysisLabel")->details(), "In " + folder);
    const QByteArray written = readAll(saved);
    // The path is looked for as WindowsToUnix returns it, not in the form the window shows.
    EXPECT_TRUE(written.contains(WindowsToUnix(logo, hostPathStyle()).toUtf8()));
    // The name inside the file changes too, not just the file name.
    EXPECT_TRUE(written.contains("\"Show (relinked 2024.3.7.9.5.3)\""));
    EXPECT_EQ(readAll(loaded), loadedBytes);
}

// A missing search folder does not break off the search: it still reports that it finished, with
// both counts at 0 and the folder named in the progress line.
TEST(RelinkWindowTest, ASearchFolderThatIsNotThereIsNamed)
{
    WindowHarness window;
    const QString loaded =
        window.collection("Show.json", "Show", {{"Logo", "D:/Stream/Overlays/logo.png"}});
    window.open(loaded);
    const QString gone = window.place("gone disk");
    window.dialogs().nextFolder = gone;
    window.child<QPushButton>("LocateButton")->click();
    auto *dialog = window.form->findChild<RelinkDialog *>("RelinkDialog");
    ASSERT_NE(dialog, nullptr);
    QSignalSpy searched(dialog, &RelinkDialog::searchFinished);
    if (searched.isEmpty()) {
        ASSERT_TRUE(searched.wait(10000));
    }
    EXPECT_EQ(dialog->findChild<QLabel *>("SearchProgress")->text(),
              "0 folders and 0 files seen; the search folder " + gone + " was not found");
}

// No folder is searched here, as the found path is handed over directly, so these tests can run in
// both path styles.
class RelinkMarksWindowTest : public ::testing::TestWithParam<PathStyle>
{};

INSTANTIATE_TEST_SUITE_P(BothStyles, RelinkMarksWindowTest, bothPathStyles(), pathStyleName);

// A row keeps its mark by what it is, whatever its path became; a row the
// user left alone stays unticked, and another collection starts afresh.
TEST_P(RelinkMarksWindowTest, MarksSurviveANewAnalysisOfTheSameCollection)
{
    WindowHarness window(GetParam());
    const QString gone = window.place("old/logo.png");
    const QString found = window.picture("new/logo.png", {8, 8});
    const QString loaded =
        window.collection("Show.json", "Show",
                          {{"Logo", gone},
                           {"Intro", window.place("old/intro.mp4"), "ffmpeg_source"},
                           {"Card", window.picture("card.png", {4, 4})}});
    window.open(loaded);
    ReviewModel &rows = window.form->reviewModel();
    ASSERT_EQ(rows.rowCount(), 3);
    for (int row : {0, 1})
        rows.setData(rows.index(row, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);

    // Stands in for the live panel by firing its signal with a map from old path to new, which
    // skips the search dialog.
    emit window.form->findChild<LivePanel *>("LivePanel")->useObsPaths({{gone, found}});
    window.form->waitForAnalysis();
    const Catalogue &after = window.form->catalogue();
    // The first row's path has changed by now, so a mark tied to the path would be lost.
    ASSERT_EQ(after.SourceList[1].Filename, found);
    EXPECT_TRUE(after.SourceList[1].ExludeFromMigration);
    EXPECT_TRUE(after.SourceList[2].ExludeFromMigration);
    EXPECT_FALSE(after.SourceList[3].ExludeFromMigration);

    window.dialogs().answerYes = true; // leave the unsaved relink
    // Same source name and same missing path as before, yet the mark must not carry over from the
    // first collection.
    window.open(window.collection("Other.json", "Other", {{"Logo", gone}}));
    EXPECT_FALSE(window.form->catalogue().SourceList[1].ExludeFromMigration);
}

} // namespace
