// A whole migration driven through the real window: the button, the
// questions, the log tab and "Close", in the host's path style and in
// Windows style with dialog answers written with forward slashes.
#include "app/LivePanel.h"
#include "app/StatusLineLabel.h"
#include "app/WindowHarness.h"
#include "migration/LogTab.h"
#include "migration/MigrationController.h"
#include "report/ReportTab.h"
#include "review/ReviewModel.h"
#include "support/PathStyles.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Drives a migration, a packing or an unpacking by clicking the window's own buttons and reads the
// outcome back from its tabs, log, status line and the files on disk. Each test first writes a
// collection through the harness and opens it, then sets the dialog answers, and only then clicks,
// because the attempt takes its folder, choice and confirmations from those answers. After an
// attempt the window stays locked in its migration state until "Button4" is clicked. Paths are
// compared in the style under test, while files are reached through hostFile, which gives the name
// this host can open.
class MigrationWindowTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    // Built anew for every test and path style, so files, dialog answers and log lines do not
    // carry over from one test to the next.
    WindowHarness window{GetParam()};

    QTabWidget *tabs() const { return window.form->MainTabControl(); }
    bool tabEnabled(const char *name) const
    {
        // Looks the tab up by its page widget rather than by position, so the checks do not depend
        // on the order of the tabs.
        return tabs()->isTabEnabled(tabs()->indexOf(window.child<QWidget>(name)));
    }
    QString log() const { return window.child<QPlainTextEdit>("Logmemo")->toPlainText(); }

    // Clicks "Migrate scene collection" and waits for the attempt to end.
    void migrate()
    {
        // The spy has to exist before the click: an attempt that is refused at once may end inside
        // click(), and a spy made afterwards would miss the signal.
        QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
        window.child<QPushButton>("MigrateButton")->click();
        // Waits only if the signal has not come yet. QSignalSpy::wait looks for a new emission, so
        // calling it after the attempt has ended would run into the timeout.
        if (finished.isEmpty()) {
            // A timeout marks the test as failed but returns only from this helper; the checks in
            // the calling test still run.
            ASSERT_TRUE(finished.wait(20000));
        }
    }
};

} // namespace

// Runs every TEST_P below once for each path style, with the style's name in the test's name.
INSTANTIATE_TEST_SUITE_P(BothStyles, MigrationWindowTest, bothPathStyles(), pathStyleName);

TEST_P(MigrationWindowTest, ACompleteMigrationSavesBesideTheCollectionsAndCloseRestoresTheWindow)
{
    // The folder new collections are saved in. It is asked for before the collection is opened and
    // compared again at the end.
    const QString scenes = window.form->initialFolder();
    // Asserted before anything is created, so a harness that pointed at a real settings folder
    // would stop the test before it writes there. Separators are made uniform because the
    // temporary path uses forward slashes.
    ASSERT_TRUE(QDir::fromNativeSeparators(window.hostFile(scenes)).startsWith(window.files.path()))
        << "never the user's own folder";
    QDir().mkpath(window.hostFile(scenes));
    // The collection lies in "show", not in the scenes folder, so whatever turns up in the scenes
    // folder later was written by the migration.
    const QString loaded = window.collection("show/Show.json", "Show",
                                             {{"Logo", window.picture("media/logo.png", {8, 8})}});
    // Kept as raw bytes to prove at the end that neither the migration nor "Close" rewrote the
    // user's file.
    const QByteArray loadedBytes = readAll(window.hostFile(loaded));
    window.open(loaded);
    const HeldText before = window.form->JSONfile();

    // The folder answer is given as a dialog would spell it, with forward slashes in Windows style
    // too; the checks below use the native spelling from place().
    window.dialogs().nextFolder = window.dialogForm(window.place("target"));
    window.dialogs().answerYes = true;
    migrate();

    EXPECT_EQ(tabs()->currentWidget(), window.form->Logging());
    EXPECT_FALSE(tabEnabled("OpenItem"));
    EXPECT_FALSE(tabEnabled("Reporting"));
    EXPECT_FALSE(window.child<QWidget>("Control_Layout")->isEnabled());
    // Green stands for a completed attempt. "Close" brings back the grey checked further down, and
    // a stopped attempt shows red.
    EXPECT_EQ(window.form->Logging()->rectangle5Colour(), QColor(0xFF008000));
    // Only the end is compared, which also proves that nothing was logged after the completion
    // line.
    EXPECT_TRUE(log().endsWith("   Migration completed")) << log().toStdString();
    // Two questions come up in a full migration; the second is the confirmation of the new name,
    // whose wording is checked in DialogAnswersBecomeTheNamesAndPathsOfTheWholeChain.
    EXPECT_EQ(window.dialogs().questions.size(), 2);
    EXPECT_EQ(window.filesIn(window.place("target")), QStringList{"logo.png"});
    const QStringList saved = window.filesIn(scenes);
    // Asserted, not expected, because saved[0] is read in the lines that follow and an empty list
    // would make that access invalid.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].startsWith("Show (migrated ")) << saved[0].toStdString();
    EXPECT_EQ(window.form->JSONfile(), before); // the loaded file's text, always
    // Said in words where the user looks: the status line and the strip.
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    EXPECT_EQ(status->text(), "Migration completed - saved as new collection " + saved[0]);
    EXPECT_TRUE(status->details().startsWith("In " + scenes)) << status->details().toStdString();
    EXPECT_EQ(window.child<QLabel>("StripResult")->text(), "Migration completed");

    // "Button4" is the "Close" button of the log tab. It unlocks the window and leads back to the
    // first tab, but must not swap the loaded text for the migrated one.
    window.child<QPushButton>("Button4")->click();
    EXPECT_EQ(window.form->JSONfile(), before);
    EXPECT_TRUE(tabEnabled("OpenItem"));
    EXPECT_TRUE(tabEnabled("Reporting"));
    EXPECT_TRUE(window.child<QWidget>("Control_Layout")->isEnabled());
    EXPECT_EQ(tabs()->currentWidget()->objectName(), QStringLiteral("OpenItem"));
    EXPECT_EQ(window.form->Logging()->rectangle5Colour(), QColor(0xFF585858));
    EXPECT_FALSE(log().isEmpty()); // the log keeps its lines
    EXPECT_EQ(readAll(window.hostFile(loaded)), loadedBytes);
}

TEST_P(MigrationWindowTest, AMissingScriptIsCountedButDoesNotRefuseTheMigration)
{
    QDir().mkpath(window.hostFile(window.form->initialFolder()));
    const QString logo = window.picture("media/logo.png", {4, 4});
    const QString script = window.dialogForm(window.place("scripts/gone.lua"));
    // Built by hand because the script path sits under "modules", apart from the sources. The
    // picture exists and the script does not, so exactly one path in this collection is missing.
    const QJsonObject root{
        {"name", "Show"},
        {"sources",
         QJsonArray{QJsonObject{{"id", "image_source"},
                                {"name", "Logo"},
                                {"settings", QJsonObject{{"file", window.dialogForm(logo)}}}}}},
        {"transitions", QJsonArray()},
        {"modules", QJsonObject{{"scripts-tool", QJsonArray{QJsonObject{{"path", script}}}}}}};
    const QString loaded =
        window.write(window.place("show/Show.json"), QJsonDocument(root).toJson());
    window.open(loaded);
    // The missing script counts as an error just as a missing picture would; the difference shows
    // only when the migration starts.
    EXPECT_EQ(window.child<QLabel>("AnalysisLabel")->text(), "1 error found");

    window.dialogs().nextFolder = window.dialogForm(window.place("target"));
    window.dialogs().answerYes = true;
    migrate();
    EXPECT_TRUE(log().endsWith("   Migration completed")) << log().toStdString();
    // The path went into the JSON with the dialog's slashes, yet the log names it in the window's
    // own style.
    EXPECT_TRUE(log().contains("   Not found, kept as it is: " + window.place("scripts/gone.lua")));
    // The script adds nothing to the target folder: only the file that exists is copied.
    EXPECT_EQ(window.filesIn(window.place("target")), QStringList{"logo.png"});
}

TEST_P(MigrationWindowTest, MissingItemsRefuseTheMigrationWithoutAQuestion)
{
    const QString loaded =
        window.collection("Broken.json", "Broken", {{"Gone", window.place("gone.png")}});
    window.open(loaded);
    // With "yes" ready as the answer, the refusal cannot be put down to a declined question; the
    // empty question list below shows that none was asked.
    window.dialogs().answerYes = true;
    migrate();
    const QStringList lines = log().split('\n');
    // The refusal writes exactly two lines after the first one. Asserted because lines[1] and
    // lines[2] are read next.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith("   OBS Scene contains invalid links - migration not started"));
    EXPECT_TRUE(lines[2].endsWith("   Find them with Locate missing files..., or remove them "
                                  "from the collection in OBS Studio"));
    EXPECT_TRUE(window.dialogs().questions.isEmpty());
    EXPECT_FALSE(tabEnabled("OpenItem")); // the migration state lasts until "Close"
    window.child<QPushButton>("Button4")->click();
    EXPECT_TRUE(tabEnabled("OpenItem"));
}

// The refusal's log lines stay as they are; the window says which items
// block the migration and shows them, alone, in the list.
TEST_P(MigrationWindowTest, ARefusalNamesTheMissingItemsAndTheListShowsThem)
{
    std::vector<FixtureSource> sources{{"Logo", window.picture("media/logo.png", {8, 8})}};
    // Gives "Gone 0" to "Gone 3" next to one picture that exists: five sources, four of them
    // missing. The good one has to stay out of the tool tip and out of the filtered list.
    for (int i = 0; i < 4; ++i)
        sources.push_back(
            {QStringLiteral("Gone %1").arg(i), window.place(QStringLiteral("gone%1.png").arg(i))});
    window.open(window.collection("Broken.json", "Broken", sources));
    migrate();
    const QStringList lines = log().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith("   OBS Scene contains invalid links - migration not started"));

    // The way out on the line; every missing item, whole, in the tool tip.
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    // The count is that of the missing items, 4, not of all 5 sources.
    EXPECT_EQ(status->text(),
              "Migration not started: 4 items are missing. Find them with Locate missing "
              "files..., or remove them in OBS Studio, let it save (switch collections or quit "
              "OBS Studio) and open the collection again");
    const QStringList tip = status->details().split('\n');
    ASSERT_EQ(tip.size(), 4);
    // The fourth line belongs to the fourth missing source, so the tool tip keeps the collection's
    // order and names both item and path.
    EXPECT_EQ(tip[3], "\"Gone 3\": " + window.place("gone3.png"));
    EXPECT_TRUE(status->toolTipText().endsWith(status->details()));
    EXPECT_FALSE(status->isHidden());
    EXPECT_FALSE(window.child<QTimer>("Errortimer")->isActive()); // read, not blinking

    // Leaving the refusal through "Close" turns the missing-only filter on by itself; the test
    // never touches the check box.
    window.child<QPushButton>("Button4")->click();
    EXPECT_TRUE(window.child<QCheckBox>("ShowMissingOnly")->isChecked());
    QAbstractItemModel *rows = window.child<QTableView>("MasterListBox")->model();
    // Four rows for five sources: "Logo" is filtered out. The count is asserted before the cells
    // are read by row.
    ASSERT_EQ(rows->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(rows->index(r, ReviewModel::NameColumn).data().toString(),
                  QStringLiteral("Gone %1").arg(r));
}

TEST_P(MigrationWindowTest, CloseBeforeAnyAttemptKeepsTheLoadedText)
{
    window.open(window.collection("Show.json", "Show", {}));
    const HeldText loaded = window.form->JSONfile();
    // No attempt has run, so there is no earlier state to go back to. "Close" must then leave the
    // text alone and not replace it with something empty.
    window.child<QPushButton>("Button4")->click();
    EXPECT_EQ(window.form->JSONfile(), loaded);
}

// Every name the user sees and every path the attempt writes comes from the
// dialogs' answers: the caption, the report, the confirmation, the new file.
TEST_P(MigrationWindowTest, DialogAnswersBecomeTheNamesAndPathsOfTheWholeChain)
{
    // Windows paths on another host: the user's folder is spelled as on Windows.
    const bool windows = GetParam() == PathStyle::Windows && hostPathStyle() != PathStyle::Windows;
    const QString scenes = window.form->initialFolder();
    QDir().mkpath(window.hostFile(scenes));
    const QString logo = window.picture("Stream/logo.png", {8, 8});
    // Written straight into the scenes folder, unlike in the first test. The new file therefore
    // lands beside the loaded one, and two files are expected there at the end.
    const QString loaded = window.collection(
        windows ? QStringLiteral("Users/Bob/AppData/Roaming/obs-studio/basic/scenes/Untitled.json")
                : QStringLiteral("config/obs-studio/basic/scenes/Untitled.json"),
        "Untitled", {{"Logo", logo}});
    window.open(loaded);

    EXPECT_EQ(window.form->windowTitle(), "Tessary V 2.1 - Untitled");
    EXPECT_EQ(window.form->openedFileName(), loaded);
    const QString fileLine = "File name is " + loaded;
    EXPECT_TRUE(window.form->reportTab()->lines().contains(fileLine))
        << window.form->reportTab()->lines().join('\n').toStdString();

    const QString target = window.place("Show media");
    window.dialogs().nextFolder = window.dialogForm(target);
    window.dialogs().answerYes = true;
    migrate();
    ASSERT_EQ(window.dialogs().questions.size(), 2);
    // The second question confirms the name. Index 1 is valid because the size was asserted just
    // above.
    const QString confirmed = window.dialogs().questions[1];
    // The digits come out the same on every run because the harness supplies the clock; that is
    // why whole names can be compared here and in the packing tests.
    EXPECT_EQ(confirmed, "The name for the new scene collection will be: \"Untitled (migrated "
                         "2024.3.7.9.5.3)\". You can rename it later in OBS. Ok?");

    EXPECT_TRUE(log().endsWith("   Migration completed")) << log().toStdString();
    const QStringList saved = window.filesIn(scenes);
    ASSERT_EQ(saved.size(), 2) << saved.join(", ").toStdString(); // the loaded one and the new one
    EXPECT_TRUE(saved.contains("Untitled (migrated 2024.3.7.9.5.3).json"));
    // The expected path is put together in the style under test, so a separator of the host
    // slipping into the middle of a Windows path would fail the comparison.
    const QString newFile =
        withTrailingSeparator(scenes, GetParam()) + "Untitled (migrated 2024.3.7.9.5.3).json";
    EXPECT_TRUE(log().contains("   Now saving JSON object to " + newFile)) << log().toStdString();
    const QByteArray written = readAll(window.hostFile(newFile));
    const QString newLogo = withTrailingSeparator(target, GetParam()) + "logo.png";
    // Inside the JSON the new picture path is written with forward slashes, the form the dialogs
    // use, although the log shows the native form.
    EXPECT_TRUE(written.contains(window.dialogForm(newLogo).toUtf8())) << written.toStdString();
    // Compares contents, not just presence, so a truncated or empty copy would not pass.
    EXPECT_EQ(readAll(window.hostFile(newLogo)), readAll(window.hostFile(logo)));
}

// Closing the window during an attempt asks first; "No" keeps everything
// running, "Yes" stops the attempt after its current file and waits for it.
TEST_P(MigrationWindowTest, ClosingDuringAnAttemptAsksThenStopsAndWaits)
{
    std::vector<FixtureSource> sources;
    // Three pictures give the attempt work that is still open when it is stopped.
    for (const char *name : {"a", "b", "c"}) {
        sources.push_back({QString::fromLatin1(name),
                           window.picture(QStringLiteral("media/%1.png").arg(name), {4, 4})});
    }
    window.open(window.collection("Show.json", "Show", sources));
    QDir().mkpath(window.hostFile(window.form->initialFolder())); // a save would succeed
    window.form->show();
    // Holds the attempt at the clock until a stop is requested. This keeps it running for as long
    // as the test needs, and the request made by closing is also what lets it go on, so the wait
    // inside close() can end. It has to be set before the click.
    window.clock.holdUntil = [this] { return window.form->migration().stopRequested(); };
    window.dialogs().nextFolder = window.dialogForm(window.place("target"));
    window.dialogs().answerYes = true;
    window.child<QPushButton>("MigrateButton")->click();
    // Once the clock is holding, the attempt's own questions have been answered, so changing
    // answerYes below affects only the question asked on closing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.clock.holding(); }, 10000));

    window.dialogs().answerYes = false;
    // A "No" makes close() return false, and the window stays visible with the attempt untouched.
    EXPECT_FALSE(window.form->close());
    EXPECT_TRUE(window.form->isVisible());
    EXPECT_TRUE(window.form->migration().isRunning());
    EXPECT_TRUE(window.dialogs().questions.last().startsWith("A migration is running."));

    window.dialogs().answerYes = true;
    // close() returns true only after the attempt has ended; the next line checks that without any
    // further waiting.
    EXPECT_TRUE(window.form->close());
    EXPECT_FALSE(window.form->migration().isRunning());
    EXPECT_EQ(window.form->Logging()->rectangle5Colour(), QColor(0xFFFF0000));
    EXPECT_TRUE(log().contains("no file saved")) << log().toStdString();
    // The scenes folder was created beforehand, so its emptiness comes from the stop and not from
    // a save that failed for want of a folder.
    EXPECT_TRUE(window.filesIn(window.form->initialFolder()).isEmpty());
    // What the stop left behind is said, its folder in the tool tip.
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    // The number of copied items between the two checked ends is left open; only the wording
    // around it is fixed.
    EXPECT_TRUE(status->text().startsWith("Migration stopped after "))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith(
        "copied item(s), which stay in the target folder; no new collection saved"))
        << status->text().toStdString();
    EXPECT_TRUE(status->details().startsWith(window.place("target")))
        << status->details().toStdString();
    EXPECT_EQ(window.child<QLabel>("StripResult")->text(),
              "Migration stopped - no new collection saved");
}

// Pack for another computer into one .zip file: the file is all that is left,
// and opening it unpacks it.
TEST_P(MigrationWindowTest, PackingIntoOneZipFileLeavesOnlyItAndOpeningItUnpacks)
{
    // The bundle is made in a temporary folder beside the file, which a
    // Windows-style name cannot fake on another host (as for folder rows).
    if (GetParam() != hostPathStyle())
        GTEST_SKIP() << "a folder in Windows style exists only on Windows";
    QDir().mkpath(window.hostFile(window.form->initialFolder()));
    const QString logo = window.picture("media/logo.png", {8, 8});
    window.open(window.collection("Show.json", "Show", {{"Logo", logo}}));
    const QString zip = window.place("out/Show.zip");
    QDir().mkpath(window.hostFile(window.place("out")));
    // The .zip choice takes its target from the new-file answer, whereas a folder bundle takes it
    // from nextFolder, as the next test shows.
    window.dialogs().nextNewFile = window.dialogForm(zip);
    window.dialogs().nextChoice = ".zip file";
    window.dialogs().answerYes = true;
    // Same pattern as in migrate(), which cannot be used here because it clicks the other button.
    QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
    window.child<QPushButton>("PackButton")->click();
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(20000));
    }
    EXPECT_TRUE(log().contains("Packing the folder into one file: " + zip)) << log().toStdString();
    // Folders and hidden entries are listed too, so a leftover temporary bundle folder would show
    // up beside the .zip.
    EXPECT_EQ(QDir(window.hostFile(window.place("out")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Show.zip"});
    // Packing leaves the user's scenes folder alone; only unpacking adds a collection there.
    EXPECT_TRUE(window.filesIn(window.form->initialFolder()).isEmpty());
    EXPECT_EQ(window.child<QLabel>("AnalysisLabel")->text(),
              "Packing completed - saved as Show.zip");
    window.child<QPushButton>("Button4")->click();

    // Opened as a collection is: extracted beside it, unpacked and opened.
    QSignalSpy analysed(window.form.get(), &TForm1::analysisApplied);
    // The spy is set up before opening because the analysis belongs to the unpacked collection,
    // which is applied some time after openPath has returned.
    ASSERT_TRUE(window.form->openPath(zip));
    ASSERT_TRUE(analysed.wait(20000));
    EXPECT_EQ(window.form->windowTitle(), "Tessary V 2.1 - Show (unpacked 2024.3.7.9.5.3)");
    // The first 24 characters are exactly "All media files verified"; what follows them on the
    // line is not compared.
    EXPECT_EQ(window.child<QLabel>("AnalysisLabel")->text().left(24), "All media files verified");
    // "out/Show.zip" is extracted into "out/Show", named after the file without its ending.
    EXPECT_TRUE(QFile::exists(window.hostFile(window.place("out/Show/media/logo.png"))));
    EXPECT_TRUE(window.filesIn(window.form->initialFolder())
                    .contains("Show (unpacked 2024.3.7.9.5.3).json"));
    // "Open it in OBS Studio" names the unpacked collection, saved last.
    EXPECT_EQ(window.form->findChild<LivePanel *>("LivePanel")->switchFile(),
              withTrailingSeparator(window.form->initialFolder(), GetParam()) +
                  "Show (unpacked 2024.3.7.9.5.3).json");
}

// Pack for another computer, open the bundle where it lies, unpack it: the
// window reads the bundle's "./" paths and the unpacked collection opens.
TEST_P(MigrationWindowTest, APackedCollectionOpensWhereItLiesAndUnpacks)
{
    QDir().mkpath(window.hostFile(window.form->initialFolder()));
    const QString logo = window.picture("media/logo.png", {8, 8});
    window.open(window.collection("Show.json", "Show", {{"Logo", logo}}));
    auto *unpack = window.child<QPushButton>("UnpackButton");
    EXPECT_FALSE(unpack->isEnabled()); // nothing packed here

    const QString bundle = window.place("bundle");
    window.dialogs().nextFolder = window.dialogForm(bundle);
    window.dialogs().answerYes = true;
    window.dialogs().nextChoice = "Folder";
    QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
    window.child<QPushButton>("PackButton")->click();
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(20000));
    }
    EXPECT_TRUE(log().endsWith("   Migration completed")) << log().toStdString();
    EXPECT_TRUE(window.filesIn(window.form->initialFolder()).isEmpty());
    const QStringList packed = window.filesIn(bundle);
    EXPECT_TRUE(packed.contains("README.txt"));
    EXPECT_TRUE(packed.contains("Show (packed 2024.3.7.9.5.3).json"))
        << packed.join(", ").toStdString();
    window.child<QPushButton>("Button4")->click();

    // A "./" value leading outside the bundle is never resolved, and said so.
    const QString packedFile =
        withTrailingSeparator(bundle, GetParam()) + "Show (packed 2024.3.7.9.5.3).json";
    QByteArray packedBytes = readAll(window.hostFile(packedFile));
    // Puts a source in front of "Logo" whose path climbs out of the bundle: from "bundle",
    // "./../elsewhere.png" leads to the folder above it.
    packedBytes.replace("\"sources\": [", "\"sources\": [{\"id\": \"image_source\", \"name\": "
                                          "\"Elsewhere\", \"settings\": {\"file\": "
                                          "\"./../elsewhere.png\"}},");
    window.write(packedFile, packedBytes);
    window.open(packedFile);
    // The added source is the one error; the packed logo beside it still resolves.
    EXPECT_EQ(window.child<QLabel>("AnalysisLabel")->text(), "1 error found");
    // "Logo" now comes after "Elsewhere" and is found at index 2. Its path is resolved against the
    // folder the bundle was opened from and joined in the style under test.
    EXPECT_EQ(window.form->catalogue().SourceList[2].Filename,
              withTrailingSeparator(bundle, GetParam()) +
                  withTrailingSeparator("media", GetParam()) + "logo.png");
    // Enabled because the opened file is a packed one; with the ordinary collection above it was
    // not.
    ASSERT_TRUE(unpack->isEnabled());
    unpack->click();
    // The click also opens the unpacked collection, so title and status line are final only after
    // that analysis.
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->windowTitle(), "Tessary V 2.1 - Show (unpacked 2024.3.7.9.5.3)");
    // The status line says what was saved, the folder in its tool tip; the
    // "Log" tab has the whole account.
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    // The error remains after unpacking because the path leading outside is kept as written, and
    // the line names it so that the user can deal with it.
    EXPECT_EQ(status->text(),
              "1 error found - unpacked and saved as new collection Show (unpacked "
              "2024.3.7.9.5.3).json (the Log tab says what changed) - left as they are, leading "
              "outside the bundle: ./../elsewhere.png");
    EXPECT_TRUE(status->details().startsWith("In " + window.form->initialFolder()))
        << status->details().toStdString();
    EXPECT_TRUE(
        log().contains("left as it is, it would lead outside the bundle: ./../elsewhere.png"))
        << log().toStdString();
    EXPECT_TRUE(log().contains("Saved the unpacked collection as " +
                               withTrailingSeparator(window.form->initialFolder(), GetParam()) +
                               "Show (unpacked 2024.3.7.9.5.3).json"))
        << log().toStdString();
    EXPECT_TRUE(window.filesIn(window.form->initialFolder())
                    .contains("Show (unpacked 2024.3.7.9.5.3).json"));
    // The switch offered is the unpacked collection's, until another opens.
    auto *live = window.form->findChild<LivePanel *>("LivePanel");
    EXPECT_EQ(live->switchFile(), withTrailingSeparator(window.form->initialFolder(), GetParam()) +
                                      "Show (unpacked 2024.3.7.9.5.3).json");
    // Opening an unrelated collection has to clear the offer, or the panel would go on naming the
    // unpacked one.
    window.open(window.collection("Other.json", "Other", {}));
    EXPECT_TRUE(live->switchFile().isEmpty());
}
