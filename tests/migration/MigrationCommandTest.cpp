/*
 * Runs a scene collection through a whole migration on temporary folders and checks what comes
 * out: log lines, questions asked, copied files, rewritten JSON text and the outcome. A test fills
 * the fixture's shared state first (loaded text, media files, catalogue rows), then changes a row,
 * an answer or a file, and only then calls migrate(). Expected logs are built from small helpers
 * in the order of the work: opening, copy and path rewrite of a row, rename, save. The last two
 * tests need no fixture; they check the time stamp suffix and the session's state changes.
 */
#include "MigrationFixture.h"
#include "core/AppInfo.h"
#include "migration/MigrationSession.h"
#ifndef _WIN32
#include "robustness/FileSystemFaults.h"
#endif

#include <QDir>

using namespace tessary;
using namespace tessary::test;

namespace {

// M/ stands for the media folder, which load() puts in its place; the checks replace the same two
// characters to get the expected text. "Show" is the collection's name and also the start of the
// scene name "Show intro", so a rename that matched only the beginning of a value would be
// noticed.
const QString kCollection = QStringLiteral(R"({
    "name": "Show",
    "sources": [
        {"id": "ffmpeg_source", "name": "Intro", "settings": {"local_file": "M/intro.mp4"}},
        {"id": "slideshow", "name": "Slides", "settings": {"files": [{"value": "M/slides"}]}},
        {"id": "scene", "name": "Show intro", "settings": {"items": [{"name": "Intro"}]}}
    ],
    "transitions": [
        {"id": "obs_stinger_transition", "name": "Sting", "settings": {"path": "M/sting.webm"}}
    ]
})");

// target must end in a slash, because names are joined to it directly: /x/new/ gives
// /x/new/myslideshow. The time stamp is written into the text, so another time in the fixture's
// clock means changing these lines too. The name is "show" here but "Show" in renameLines(); the
// log has both, and the comparison minds upper and lower case.
QStringList openingLines(const QString &loaded, const QString &target)
{
    return {kApplicationTitle + " migration log for read only scene collection " + loaded,
            "The new folder for this scene collection's OBS media files is: " + target,
            "Please note: source types \"VLC_source\" and \"slideshow\" can have entire "
            "diretories in their playlist",
            "So, if we encounter a directory - e.g. \"c:\\anyuser\\anypath\\myslideshow\" it will "
            "be created in the new target folder as " +
                target + "myslideshow",
            "any other file will be copied to " + target,
            " ",
            QString::fromUtf8("Renaming OBS files / scene collections is tricky e.g. with letters "
                              "like ö, ä, ü or \". We will hence just append \"(migrated)\" and a "
                              "time stamp"),
            "So for the moment the new name for the scene collection is: show (migrated "
            "2024.3.7.9.5.3)",
            "You an rename it later in OBS",
            "IMPORTANT: The original scene collection will not be modified in any way - we work "
            "with a copy of it and only save that copy to show (migrated 2024.3.7.9.5.3) if all "
            "copying and source path renaming was successful",
            " ",
            "Starting file copies...",
            " "};
}

// The five lines of a single file copied with success. The test for duplicate rows relies on there
// being five when it cuts its part out of the log.
QStringList fileLines(const QString &src, const QString &dst)
{
    return {"  Copying the file " + src, "  Copy Src: " + src, "  Copy Dst: " + dst,
            "  File copy started...", "  Copy successful"};
}

// These lines follow the copy lines of the same row. The closing " " belongs to the block, so the
// next row's lines can be appended without a separator.
QStringList rewriteLines(const QString &oldPath, const QString &newPath,
                         const QString &result = QStringLiteral("  Replace successful"))
{
    return {"  Now modifiying item name in JSON object",
            "  Replacing JSON item name \"" + oldPath + "\"", "  with \"" + newPath + "\"", result,
            " "};
}

// Expected after the last row and before the line about saving. The from and to lines put the name
// in quotes, the before and after lines give the bare value.
QStringList renameLines()
{
    return {"  Now renaming OBS scene collection name in new JSON object",
            "  from \"Show\"",
            "  to \"Show (migrated 2024.3.7.9.5.3)\"",
            "  before: Show",
            "  after: Show (migrated 2024.3.7.9.5.3)",
            " "};
}

// Tests change the rows of the standard collection by position, counted from 1: SourceList[1] is
// Intro, [2] is Slides and [3] is Sting.
class MigrationCommandTest : public MigrationFixture
{
protected:
    // Intro (file), Slides (folder with one plain file, a hidden file and a
    // subfolder) and Sting (the stinger's file).
    void standardCollection()
    {
        load(kCollection);
        mediaFile("intro.mp4", "intro");
        mediaFile("slides/a.png", "a");
        // The hidden file and the subfolder are there to be left out: of this folder only a.png
        // may reach the target.
        mediaFile("slides/.thumbs", "hidden");
        mediaFile("slides/sub/c.png", "c");
        mediaFile("sting.webm", "sting");
        // The row paths are relative to the media folder and must agree with the paths in
        // kCollection, because the migration looks them up in the text and fails when one is not
        // there.
        addRow("Intro", "intro.mp4");
        addRow("Slides", "slides");
        addRow("Sting", "sting.webm");
    }

    // Decodes the saved file as UTF-8, so it suits only collections that are saved in that
    // encoding.
    QString newText() const { return QString::fromUtf8(readAll(newFilePath())); }
};

TEST_F(MigrationCommandTest, CompleteMigrationCopiesRewritesRenamesAndSaves)
{
    standardCollection();
    const MigrationOutcome outcome = migrate();

    const QString T = targetDir();
    // media has no closing slash, while targetDir() already ends in one.
    const QString M = media + u'/';
    QStringList expected = openingLines(loadedPath, T);
    expected << fileLines(M + "intro.mp4", T + "intro.mp4")
             << rewriteLines(M + "intro.mp4", T + "intro.mp4");
    // The folder's copy target is logged with a closing slash, yet the path written to the JSON
    // text has none, like the old path it replaces. The hidden file gets no line, the subfolder
    // gets one, and neither counts: 1 file copied.
    expected << "  Copying the entire directory " + M + "slides"
             << "  Copy Src: " + M + "slides"
             << "  Copy Dst: " + T + "slides/"
             << "  Directory copy started"
             << " "
             << "     Source " + M + "slides/a.png"
             << "     Target " + T + "slides/a.png"
             << "     Copy successful"
             << ""
             << "     Subfolder not copied: " + M + "slides/sub"
             << "  Directory copy ended - 1 files copied";
    expected << rewriteLines(M + "slides", T + "slides");
    expected << fileLines(M + "sting.webm", T + "sting.webm")
             << rewriteLines(M + "sting.webm", T + "sting.webm");
    expected << renameLines() << "Now saving JSON object to " + newFilePath() << " "
             << "Migration completed";
    // The whole log is compared as one list, so a message added, dropped or moved anywhere in the
    // command fails here.
    EXPECT_EQ(log.messages, expected);

    EXPECT_EQ(outcome.result, MigrationResult::Saved);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.newFilePath, newFilePath());
    EXPECT_EQ(readAll(T + "intro.mp4"), "intro");
    EXPECT_EQ(readAll(T + "slides/a.png"), "a");
    EXPECT_EQ(readAll(T + "sting.webm"), "sting");
    EXPECT_FALSE(QFileInfo::exists(T + "slides/.thumbs"));
    EXPECT_FALSE(QFileInfo::exists(T + "slides/sub"));

    // Only the three paths and the collection's own name changed; the scene
    // "Show intro" keeps its name.
    QString expectedText = QString(kCollection).replace("M/", T);
    // The quotes in the search text keep "Show intro" out of the replacement; only the exact value
    // "Show" matches.
    expectedText.replace("\"Show\"", "\"Show (migrated 2024.3.7.9.5.3)\"");
    EXPECT_EQ(newText(), HeldText(expectedText, TextEncoding::Ansi).text());
    EXPECT_EQ(outcome.JSONfile.text(), newText());
    EXPECT_EQ(questions.dialogTitle, "Select target directory fot the migration");
    EXPECT_EQ(questions.dialogStart, "/start");
    // Index 1 is the second confirmation, the one whose refusal gives "File name not confirmed" in
    // the cancel test. value() returns an empty string if the question was not asked, so the check
    // fails instead of reading past the list.
    EXPECT_EQ(questions.confirmations.value(1),
              "The name for the new scene collection will be: \"show (migrated "
              "2024.3.7.9.5.3)\". You can rename it later in OBS. Ok?");
}

TEST_F(MigrationCommandTest, RefusesWithTwoLinesWhileAnyItemIsMissingEvenAnExcludedOne)
{
    standardCollection();
    // Row 3 is both missing and excluded. The refusal still comes, so excluding an item is no way
    // around the check for missing ones.
    catalogue.SourceList[3].Valid = false;
    catalogue.SourceList[3].ExludeFromMigration = true;
    const MigrationOutcome outcome = migrate();

    EXPECT_EQ(log.messages,
              QStringList({kApplicationTitle + " migration log for read only scene collection " +
                               loadedPath,
                           "OBS Scene contains invalid links - migration not started",
                           "  Find them with Locate missing files..., or remove them from the "
                           "collection in OBS Studio"}));
    // The refusal comes before the folder dialog and hands back the text unchanged, so there is
    // nothing to undo afterwards.
    EXPECT_EQ(questions.dialogs, 0);
    EXPECT_EQ(outcome.result, MigrationResult::Refused);
    EXPECT_EQ(outcome.JSONfile, JSONfile);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MigrationCommandTest, EachCancelEndsTheAttemptWithItsLineAndNothingCopied)
{
    struct Case
    {
        QString folder;
        QList<bool> answers;
        QString lastLine;
        bool targetCreated;
    };
    // The cases follow the order of the steps: folder dialog, creation of the target, first
    // confirmation, second confirmation. An empty folder means a cancelled dialog, before the
    // target exists; a no to either confirmation leaves an empty target folder behind.
    const QList<Case> cases = {
        {"", {}, "No target directory selected - migration cancelled", false},
        {target, {false}, "User cancelled migration process", true},
        {target, {true, false}, "File name not confirmed - migration process cancelled", true},
    };
    standardCollection();
    for (const Case &c : cases) {
        // Without this, targetCreated would reflect the case before. The script is replaced as
        // well, so no answer or count is carried over.
        QDir(target).removeRecursively();
        questions = ScriptedQuestions();
        questions.folder = c.folder;
        questions.answers = c.answers;
        const MigrationOutcome outcome = migrate();
        EXPECT_EQ(log.messages.last(), c.lastLine);
        EXPECT_EQ(outcome.result, MigrationResult::Refused) << c.lastLine.toStdString();
        EXPECT_EQ(QFileInfo(target).isDir(), c.targetCreated) << c.lastLine.toStdString();
        // A folder that does not exist counts as empty too, which lets the first case pass this
        // check.
        EXPECT_TRUE(QDir(target).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(newFilePath()));
    }
}

TEST_F(MigrationCommandTest, EveryRowExcludedIsAskedAboutBeforeAnythingElse)
{
    standardCollection();
    for (TSource &item : catalogue.SourceList)
        item.ExludeFromMigration = true;
    questions.answers = {false};
    MigrationOutcome outcome = migrate();
    EXPECT_EQ(outcome.result, MigrationResult::Refused);
    EXPECT_EQ(log.messages.last(), "Every item excluded - migration cancelled");
    // The question about the exclusions stands before the folder choice, so a no ends the attempt
    // before the user has picked anything.
    EXPECT_EQ(questions.dialogs, 0);
    EXPECT_TRUE(questions.confirmations.value(0).startsWith("Every item is excluded"));

    // Yes: saved, every path as it was.
    questions = ScriptedQuestions();
    questions.folder = target;
    outcome = migrate();
    EXPECT_EQ(outcome.result, MigrationResult::Saved);
    // The question about the exclusions plus the two of a normal run. No answers are scripted
    // here, and such questions count as yes, otherwise nothing would have been saved.
    EXPECT_EQ(questions.confirmations.size(), 3);

    catalogue.SourceList[1].ExludeFromMigration = false;
    // One row that is not excluded is enough to make this false. An empty catalogue gives false
    // too, so a collection without media is not asked about its exclusions.
    EXPECT_FALSE(everyMovableRowExcluded(catalogue));
    EXPECT_FALSE(everyMovableRowExcluded(Catalogue()));
}

TEST_F(MigrationCommandTest, ExcludedRowsStayInPlaceAndTheFileIsStillSaved)
{
    standardCollection();
    catalogue.SourceList[1].ExludeFromMigration = true;
    catalogue.SourceList[2].ExludeFromMigration = true;
    const MigrationOutcome outcome = migrate();

    const int omitted = int(log.messages.indexOf(
        "  Copying omitted due to explicit exclusion in the list for " + media + "/intro.mp4"));
    // indexOf() gives -1 for a missing line; ending the test here keeps the index sums below from
    // checking unrelated lines.
    ASSERT_GT(omitted, 0);
    EXPECT_EQ(log.messages[omitted + 1], " ");
    // An excluded row logs one line and a blank, with no copy or rewrite block, so the next row
    // starts two lines further on.
    EXPECT_EQ(log.messages[omitted + 2],
              "  Copying omitted due to explicit exclusion in the list for " + media + "/slides");
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(newText().contains("\"" + media + "/intro.mp4\""));
    EXPECT_TRUE(newText().contains("\"" + media + "/slides\""));
    // The one row left in still moves: a saved collection can mix old media paths with new target
    // paths.
    EXPECT_TRUE(newText().contains("\"" + targetDir() + "sting.webm\""));
    EXPECT_FALSE(QFileInfo::exists(targetDir() + "intro.mp4"));
}

TEST_F(MigrationCommandTest, DuplicateRowsGoToOneTargetAndLogTheDuplicate)
{
    standardCollection();
    addRow("Intro again", "intro.mp4");
    const MigrationOutcome outcome = migrate();

    const QString T = targetDir();
    // The same copy line stands in the log twice, and the last one belongs to the added row. From
    // there, 5 copy lines and 6 rewrite lines make the 11 that are taken.
    const int second = int(log.messages.lastIndexOf("  Copying the file " + media + "/intro.mp4"));
    const QStringList tail = log.messages.mid(second, 11);
    QStringList expected = fileLines(media + "/intro.mp4", T + "intro.mp4");
    // The first row has already turned the old path into the new one, so this row no longer finds
    // the old path. Finding the new path instead is what makes it a duplicate; with neither in the
    // text the migration fails, as APathNotInTheTextStopsWithTheErrorLines shows.
    expected << "  Now modifiying item name in JSON object"
             << "  Replacing JSON item name \"" + media + "/intro.mp4\""
             << "  with \"" + T + "intro.mp4\""
             << "  CopyOld item not found in JSONfile"
             << "  Replace of duplicate successful"
             << " ";
    EXPECT_EQ(tail, expected);
    EXPECT_TRUE(outcome.saved);
    // The second copy lands on the same name, with no extra file beside it. QDir::Files leaves the
    // slides folder out of the list.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({"intro.mp4", "sting.webm"}));
}

// The folder's path M/slides is also the beginning of M/slides/a.png. Replaced as a plain piece of
// text, it would turn the second path into slides/a.png in the target, and row A would then find
// neither its old path nor its own target a.png. So only a whole value may match.
TEST_F(MigrationCommandTest, FolderRowBeforeARowForAFileInsideItNowSucceeds)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "slideshow", "name": "S", "settings": {"files": [{"value": "M/slides"}]}},
        {"id": "image_source", "name": "A", "settings": {"file": "M/slides/a.png"}}],
        "transitions": []})"));
    mediaFile("slides/a.png", "a");
    addRow("S", "slides");
    addRow("A", "slides/a.png");
    const MigrationOutcome outcome = migrate();

    EXPECT_EQ(outcome.result, MigrationResult::Saved);
    EXPECT_TRUE(newText().contains("\"" + targetDir() + "slides\""));
    // The file row goes to the top of the target, apart from the folder row's slides.
    EXPECT_TRUE(newText().contains("\"" + targetDir() + "a.png\""));
}

#ifndef _WIN32 // the full disk is a POSIX file size limit
// The rows stay valid in the catalogue, so the attempt gets past the check for missing items and
// fails only while copying.
TEST_F(MigrationCommandTest, FailedCopiesSaveNothingAndTurnTheStripRed)
{
    standardCollection();
    // A file row whose source vanished after the analysis, and a file of the
    // folder that does not fit on the disk.
    QFile::remove(media + "/sting.webm");
    // 128 KiB against a limit of 64 KiB. The file is written before the limit starts, because the
    // limit would hit this write as well.
    mediaFile("slides/a.png", QByteArray(128 * 1024, 'a'));
    // The block keeps the limit's object alive for the migration alone, and outcome outlives it
    // for the checks.
    MigrationOutcome outcome;
    {
        const FileSizeLimit diskFull(64 * 1024);
        outcome = migrate();
    }

    // One vanished file and one that is too large. Files inside a folder count singly, and the
    // first failure does not end the copying, otherwise the second could not be counted.
    EXPECT_EQ(log.messages.last(), "  Migration failed - 2 copies failed - no file saved");
    // Two spaces mark a failed row, five a failed file within a folder. contains() on a list
    // compares whole lines, so one cannot stand in for the other.
    EXPECT_TRUE(log.messages.contains("  Copy failed"));
    EXPECT_TRUE(log.messages.contains("     Copy failed"));
    EXPECT_EQ(outcome.result, MigrationResult::Failed);
    EXPECT_EQ(outcome.failedCopies, 2);
    EXPECT_FALSE(outcome.saved);
    // Asking for an empty folder, and not just for a missing new file, also catches a partly
    // written file under another name.
    EXPECT_TRUE(QDir(scenes).isEmpty());
}
#endif

TEST_F(MigrationCommandTest, AFileInTheTargetIsUsedWhereItIsAndACopyOutsideItIsRefused)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "A", "settings": {"file": "M/a.png"}},
        {"id": "slideshow", "name": "Up", "settings": {"files": [{"value": "M/deep/.."}]}}],
        "transitions": []})"));
    mediaFile("a.png", "keep me");
    tmp.makeFolder("media/deep");
    addRow("A", "a.png");
    addRow("Up", "deep/..");
    // This makes a.png its own copy target. Copying a file onto itself could empty it, so the
    // content is checked and not just that the file exists.
    questions.folder = media; // the target is the source folder itself
    const MigrationOutcome outcome = migrate();

    EXPECT_EQ(readAll(media + "/a.png"), "keep me");
    EXPECT_TRUE(
        log.messages.contains("  The file is already in the target folder - used where it is"));
    // The last part of M/deep/.. is "..", which joined to the target would name its parent folder.
    // The refusal counts as a failed copy and the file used in place does not, hence 1 below.
    EXPECT_TRUE(log.messages.contains(
        "  Copy refused - the name \"..\" would lead outside the target folder"));
    EXPECT_EQ(outcome.failedCopies, 1);
    EXPECT_EQ(outcome.result, MigrationResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(newFilePath()));
}

TEST_F(MigrationCommandTest, APathNotInTheTextStopsWithTheErrorLines)
{
    standardCollection();
    // Only the path searched for in the text changes; the target name still comes from slides.
    // That is why the log names the target's slides as the second path it could not find.
    catalogue.SourceList[2].OBSPath = media + "/elsewhere";
    const MigrationOutcome outcome = migrate();

    const QString T = targetDir();
    // Seven lines from the failed search to the end. No line about Sting is among them, so the
    // migration stops at this row.
    EXPECT_EQ(log.messages.mid(log.messages.size() - 7),
              QStringList({"  CopyOld item not found in JSONfile",
                           "  " + T + "slides also not found to replace",
                           "  ########## ERROR: " + media +
                               "/elsewhere not found in JSON file - this is probably an issue "
                               "with special characters",
                           " ", "  Migration failed - nothing changed and no file saved", " ",
                           "  Please reopen scene collection with OBS and fix file names"}));
    EXPECT_EQ(outcome.result, MigrationResult::Failed);
    // The text holds the rows rewritten so far.
    EXPECT_TRUE(outcome.JSONfile.text().contains("\"" + T + "intro.mp4\""));
    // Intro's new path exists only in the returned text; no collection file is written with it.
    EXPECT_FALSE(QFileInfo::exists(newFilePath()));
}

TEST_F(MigrationCommandTest, EscapedPathsAreFoundAndOnlyTheCollectionsNameGetsTheSuffix)
{
    // A collection named like a folder of its media, like the JSON key "name"
    // and like a scene; a path written with escapes.
    QString json = QStringLiteral(R"({"name": "name", "sources": [
        {"id": "image_source", "name": "name intro", "settings": {"file": "ESC\/name\/b\u00e4r.png"}},
        {"id": "scene", "name": "name", "settings": {"items": []}}],
        "transitions": []})");
    load(json.replace("ESC", QString(media).replace("/", "\\/")), TextEncoding::Utf8Bom);
    mediaFile(QString::fromUtf8("name/bär.png"), "b");
    catalogue.CollectionName = "name";
    const QString disk = media + QString::fromUtf8("/name/bär.png");
    // The row holds the path without escapes, so the command has to compare it with the decoded
    // value and not with the raw text.
    catalogue.SourceList.add(row("name intro", disk, disk));
    const MigrationOutcome outcome = migrate();

    ASSERT_TRUE(outcome.saved);
    const QString text = outcome.JSONfile.text();
    // The new path is written with real letters and plain slashes, though the old one was escaped.
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"file\": \"") + targetDir() +
                              QString::fromUtf8("bär.png\"")));
    EXPECT_EQ(text.count("\"name (migrated 2024.3.7.9.5.3)\""), 1); // the top level alone
    EXPECT_TRUE(text.contains("\"name intro\""));
    // Three objects have a name member: the top level, the image source and the scene. If a key
    // were taken for the value "name", this count would drop.
    EXPECT_EQ(text.count("\"name\":"), 3); // member names are never values
    EXPECT_EQ(readAll(newFilePath()), outcome.JSONfile.toFileBytes());
}

TEST_F(MigrationCommandTest, AMissingCollectionNameAbortsWithoutSaving)
{
    standardCollection();
    // The rename looks for the catalogue's name in the text, where it is still "Show". It runs
    // after the copies, so the target is already filled when this fails; what is held back is the
    // save.
    catalogue.CollectionName = "Other";
    const MigrationOutcome outcome = migrate();

    EXPECT_EQ(log.messages.mid(log.messages.size() - 2),
              QStringList({"  Error while doing rename within JSON object - abending migration",
                           "  Migration failed - the collection's name was not found - no file "
                           "saved"}));
    EXPECT_EQ(outcome.result, MigrationResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(newFilePath()));
}

TEST_F(MigrationCommandTest, OnlyTheTopLevelNameMemberGetsTheSuffix)
{
    struct Case
    {
        QString name;
        QString json;
        QString saved; // empty: the attempt ends without saving
    };
    // The suffix begins with a space, so an empty name turns into the suffix alone, space
    // included.
    const QString S = QStringLiteral(" (migrated 2024.3.7.9.5.3)");
    // The name also turns up elsewhere in the text: as other empty strings, as a device id ahead
    // of the name member, as the current scene and as a scene item. Before S the raw string ends
    // right after the old name, so the suffix lands inside the JSON quotes.
    const Case cases[] = {
        {"",
         R"({"name": "", "sources": [{"id": "scene", "name": "", "settings": {"items": []}}],)"
         R"( "x": [""]})",
         R"({"name": ")" + S +
             R"(", "sources": [{"id": "scene", "name": "", "settings": {"items": []}}],)"
             R"( "x": [""]})"},
        {"default",
         R"({"sources": [{"id": "pulse_input_capture", "settings": {"device_id": "default"}}],)"
         R"( "name": "default"})",
         R"({"sources": [{"id": "pulse_input_capture", "settings": {"device_id": "default"}}],)"
         R"( "name": "default)" +
             S + R"("})"},
        {"Show",
         R"({"current_scene": "Show", "name": "Show", "sources": [{"id": "scene", )"
         R"("name": "Show", "settings": {"items": [{"name": "Show"}]}}]})",
         R"({"current_scene": "Show", "name": "Show)" + S +
             R"(", "sources": [{"id": "scene", "name": "Show", "settings": {"items": [{"name": )"
             R"("Show"}]}}]})"},
        // Only a nested member holds the name.
        {"Show", R"({"sources": [{"name": "Show"}], "settings": {"name": "Show"}})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // The cases save under one name, so a file left by an earlier case could hide a missing
        // save or fail the last case.
        QFile::remove(newFilePath());
        // No rows are added: with nothing to copy, the attempt comes down to the rename. An empty
        // catalogue does not count as fully excluded, so no extra question comes up.
        load(c.json);
        catalogue.CollectionName = c.name;
        const MigrationOutcome outcome = migrate();
        if (c.saved.isEmpty()) {
            EXPECT_EQ(outcome.result, MigrationResult::Failed);
            EXPECT_TRUE(log.messages.contains(
                "  Error while doing rename within JSON object - abending migration"));
            EXPECT_FALSE(QFileInfo::exists(newFilePath()));
        } else {
            EXPECT_EQ(outcome.result, MigrationResult::Saved);
            // The whole text is compared, so a change anywhere outside the top-level name fails
            // the case.
            EXPECT_EQ(newText(), c.saved);
        }
    }
}

TEST_F(MigrationCommandTest, AStopEndsTheAttemptAfterTheCurrentFileWithNothingSaved)
{
    load(kCollection);
    for (const char *name : {"a.png", "b.png", "c.png"})
        mediaFile(QStringLiteral("slides/") + name, name);
    mediaFile("intro.mp4", "intro");
    addRow("Slides", "slides");
    addRow("Intro", "intro.mp4");
    // A stop after 1 file ends the folder halfway; a stop after 3 falls on the folder's last file,
    // where the next row must not begin. Slides comes before Intro so that a missing intro.mp4
    // proves this.
    for (const int stopAfter : {1, 3}) {
        SCOPED_TRACE(stopAfter);
        // The file count below needs a fresh target in each round, and the stop line must not come
        // from the round before.
        QDir(target).removeRecursively();
        log.messages.clear();
        // Built here and not through migrate(), because requestStop() has to reach the same object
        // while execute() is running.
        MigrationCommand command(inputs(), log, clock);
        const std::optional<MigrationPlan> plan = command.prepare(questions);
        ASSERT_TRUE(plan.has_value());
        const MigrationOutcome outcome = command.execute(*plan, [&](const MigrationProgress &p) {
            // The request comes from inside the progress call, once the file is counted as done.
            // That file stays in the target, so the number of files found there equals stopAfter.
            if (p.filesDone == stopAfter)
                command.requestStop();
        });

        EXPECT_EQ(QDir(targetDir() + "slides").entryList(QDir::Files).size(), stopAfter);
        EXPECT_FALSE(QFileInfo::exists(targetDir() + "intro.mp4"));
        EXPECT_EQ(outcome.result, MigrationResult::Stopped);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(QFileInfo::exists(newFilePath()));
        EXPECT_TRUE(log.messages.contains("  Stop requested - no further file is copied"));
        EXPECT_EQ(log.messages.last(), "  Migration failed - stopped on request - no file saved");
    }
}

TEST(MigrationSuffix, HasNoLeadingZeros)
{
    // The fields run from the year to the milliseconds. The last one is dropped without rounding:
    // 59 seconds and 999 milliseconds stay 59. The leading space is part of the suffix.
    EXPECT_EQ(migrationSuffixFor({2025, 1, 2, 3, 4, 5, 0}), " (migrated 2025.1.2.3.4.5)");
    EXPECT_EQ(migrationSuffixFor({2024, 12, 31, 23, 59, 59, 999}),
              " (migrated 2024.12.31.23.59.59)");
}

TEST(MigrationSessionTest, CloseWaitsForTheAttemptAndARefusalLeavesTheShownResult)
{
    MigrationSession session;
    EXPECT_TRUE(session.close());

    ASSERT_TRUE(session.startAttempt());
    EXPECT_TRUE(session.inMigrationState());
    // One attempt at a time: a second start is turned down and the running one goes on.
    EXPECT_FALSE(session.startAttempt());
    EXPECT_FALSE(session.close()); // held back while running
    session.attemptEnded(MigrationResult::Stopped);
    EXPECT_EQ(session.shownResult(), MigrationResult::Stopped);
    ASSERT_TRUE(session.startAttempt());
    // A refused attempt does not replace the result of the attempt before it, so Stopped stays in
    // view.
    session.attemptEnded(MigrationResult::Refused);
    EXPECT_EQ(session.shownResult(), MigrationResult::Stopped);

    // With no attempt running, close() succeeds and clears both the migration state and the shown
    // result.
    EXPECT_TRUE(session.close());
    EXPECT_FALSE(session.inMigrationState());
    EXPECT_EQ(session.shownResult(), std::nullopt);
}

} // namespace
