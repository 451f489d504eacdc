// A moved show works as before: what already lies in the target folder is
// used where it is, pages and scripts move with their folders, what belongs
// elsewhere stays and says why, and a missing file of the later kinds keeps
// its path instead of refusing the attempt.
#include "MigrationFixture.h"
#include "support/PathStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessary;
using namespace tessary::test;

namespace {

// Builds small collections as JSON text, lays media files in a temporary folder, fills the
// catalogue by hand and runs a migration over both. The text goes through load into the collection
// file while the rows go straight into the catalogue, so a row and the text must name a file by
// the same JSON path. Text, rows and target have to be in place before migrate or pack runs.
// Afterwards the outcome, the log and the written text and files are checked, since a kept path
// and a copied file show up in different places.
QString imageSource(const QString &name, const QString &path)
{
    // Name and path go in unescaped, so a backslash or quote in them would spoil the JSON; callers
    // pass paths with forward slashes. A leading M/ is replaced by the media folder's path when
    // load writes the text.
    return QStringLiteral(R"({"id": "image_source", "name": "%1", "settings": {"file": "%2"}})")
        .arg(name, path);
}

QString collectionOf(const QStringList &sources)
{
    return QStringLiteral(R"({"name": "Show", "sources": [%1], "transitions": []})")
        .arg(sources.join(QStringLiteral(", ")));
}

// Holds what both suites below need. It takes no parameter itself, so that one suite can run in
// both path styles and the other in the host's style alone.
class MovedShow : public MigrationFixture
{
protected:
    // Plain joining: this relies on targetDir() ending in a separator.
    QString inTarget(const QString &name) const { return targetDir() + name; }
    QString newText(const QString &file) const { return QString::fromUtf8(readAll(file)); }
    // The quotes make a search match a whole JSON string. Without them a path would also be found
    // as part of a longer one.
    static QString valueOf(const QString &path) { return u'"' + path + u'"'; }

    // A row of the later kinds: a missing one keeps its path.
    TSource laterRow(const QString &name, const QString &diskPath, const QString &jsonPath,
                     const QString &type)
    {
        TSource r = row(name, diskPath, jsonPath, type);
        // With this off, a row marked as not valid is logged and its path kept. A row straight
        // from row() or addRow() stops the whole migration instead.
        r.BlocksWhenMissing = false;
        return r;
    }

    MigrationOutcome pack()
    {
        // The fixture's log outlives a run. Messages left from an earlier migrate would otherwise
        // satisfy or spoil the checks on this one.
        log.messages.clear();
        MigrationInputs in = inputs();
        in.pack = true;
        // The inputs are moved into the command, so a test that migrates and then packs needs a
        // new command for the second run.
        MigrationCommand command(std::move(in), log, clock);
        return command.run(questions);
    }

    // The packed collection in the bundle folder.
    QString packedFilePath() const
    {
        // Starts from target, the bundle folder itself, because the media go one level deeper into
        // "media". The time in the name is the fixture clock's, which is why it can be written out
        // here.
        return withTrailingSeparator(target, style) +
               QStringLiteral("show (packed 2024.3.7.9.5.3).json");
    }
};

class MovedShowTest : public MovedShow, public ::testing::WithParamInterface<PathStyle>
{
protected:
    void SetUp() override
    {
        // The base prepares the fixture first; useStyle then switches it to the style under test.
        MovedShow::SetUp();
        useStyle(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(BothStyles, MovedShowTest, bothPathStyles(), pathStyleName);

TEST_P(MovedShowTest, AFileAlreadyInTheTargetFolderIsUsedWhereItIs)
{
    // The JSON spelling of a path inside the target. The text thus points there before the
    // migration starts, as it does when a moved show is moved again.
    const QString here = jsonTarget("here.png");
    load(collectionOf({imageSource("Here", here), imageSource("Other", "M/other.png")}));
    mediaFile("other.png", "theirs");
    // The two files differ in content, so overwriting this one with the other would show when it
    // is read back.
    put(inTarget("here.png"), "mine");
    catalogue.SourceList.add(row("Here", inTarget("here.png"), here));
    addRow("Other", "other.png");

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    // A file used in place is no failed copy, although nothing was copied for it.
    EXPECT_EQ(outcome.failedCopies, 0);
    EXPECT_TRUE(
        log.messages.contains("  The file is already in the target folder - used where it is"));
    EXPECT_FALSE(log.messages.contains("  Copy failed"));
    const QString text = newText(newFilePath());
    EXPECT_TRUE(text.contains(valueOf(here))); // its path, kept
    EXPECT_TRUE(text.contains(valueOf(jsonTarget("other.png"))));
    EXPECT_EQ(readAll(inTarget("here.png")), "mine");
    // A second copy beside the first would get the name "here (2).png". Going through QDir puts a
    // relative target path under the temporary folder and leaves an absolute one as it is.
    EXPECT_FALSE(QFile::exists(QDir(tmp.path()).filePath(inTarget("here (2).png"))));
}

TEST_P(MovedShowTest, RepackingAnUnpackedShowIntoItsOwnBundleUsesItsMediaWhereTheyAre)
{
    // The bundle folder is the chosen one; its media lie in "media" inside it.
    const QString mediaInBundle = withTrailingSeparator(target, style) + QStringLiteral("media");
    const QString logo = withTrailingSeparator(mediaInBundle, style) + QStringLiteral("logo.png");
    // The row needs both spellings: the disk path with the style's separators, and this one with
    // forward slashes, exactly as it stands in the text.
    const QString logoJson = WindowsToUnix(logo, style);
    load(collectionOf({imageSource("Logo", logoJson)}));
    put(logo, "logo");
    catalogue.SourceList.add(row("Logo", logo, logoJson));

    const MigrationOutcome outcome = pack();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(
        log.messages.contains("  The file is already in the target folder - used where it is"));
    // The file stays put but its path in the text still changes: a packed collection names its
    // media relative to the bundle folder.
    EXPECT_TRUE(newText(packedFilePath()).contains(valueOf("./media/logo.png")));
    EXPECT_EQ(readAll(logo), "logo");
}

TEST_P(MovedShowTest, AMissingFileOfTheLaterKindsKeepsItsPathAndTheLogSaysSo)
{
    const QString mask = mediaJson + QStringLiteral("mask.png");
    const QString script = mediaJson + QStringLiteral("gone.lua");
    // The two missing files are referenced outside a source's own settings: the mask in a filter's
    // image_path, the script in an entry under "modules". Both places must come through with their
    // old text, while logo.png is rewritten.
    load(QStringLiteral(R"({"name": "Show", "sources": [%1, {"id": "image_source", "name": "Masked",
        "settings": {"file": "M/logo.png"}, "filters": [{"id": "mask_filter", "name": "Mask",
        "settings": {"image_path": "%2"}}]}], "transitions": [],
        "modules": {"scripts-tool": [{"path": "%3"}]}})")
             .arg(imageSource("Logo", "M/logo.png"), mask, script));
    mediaFile("logo.png");
    addRow("Logo", "logo.png");
    catalogue.SourceList.add(
        laterRow("Masked", PathToWindows(mask, style), mask, QStringLiteral("mask_filter")));
    catalogue.SourceList.add(
        laterRow("gone.lua", PathToWindows(script, style), script, QStringLiteral("script")));
    // The added rows count from 1: Logo is 1, Masked 2 and gone.lua 3. The mark is set by hand
    // because no analysis runs here.
    catalogue.SourceList[2].Valid = false;
    catalogue.SourceList[3].Valid = false;

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(log.messages.contains("  Not found, kept as it is: " + PathToWindows(mask, style)));
    EXPECT_TRUE(
        log.messages.contains("  Not found, kept as it is: " + PathToWindows(script, style)));
    const QString text = newText(newFilePath());
    EXPECT_TRUE(text.contains(valueOf(mask)));
    EXPECT_TRUE(text.contains(valueOf(script)));
    EXPECT_TRUE(text.contains(valueOf(jsonTarget("logo.png"))));

    // A missing file of the first kinds still refuses, excluded or not.
    catalogue.SourceList[1].Valid = false;
    // Row 1 is Logo, made by addRow, so it still has the blocking default that laterRow switches
    // off. Leaving it out of the copying does not lift the refusal.
    catalogue.SourceList[1].ExludeFromMigration = true;
    const MigrationOutcome refused = migrate();
    EXPECT_FALSE(refused.saved);
    // Stops the test before the indexed reads below if messages are lacking. Exactly three also
    // shows that the log began anew with this run and that no copying was reported.
    ASSERT_EQ(log.messages.size(), 3);
    EXPECT_EQ(log.messages[1], "OBS Scene contains invalid links - migration not started");
    EXPECT_EQ(log.messages[2], "  " + kWayPastMissingItems);
}

TEST_P(MovedShowTest, WhatBelongsElsewhereStaysAndTheLogSaysWhy)
{
    // Spelled with forward slashes as the collection holds it; PathToWindows turns it into the
    // row's disk path. No file is laid there, as the row's Kept reason is set by hand.
    const QString obs = style == PathStyle::Windows
                            ? QStringLiteral("C:/Program Files/obs-studio/data/clock-source.lua")
                            : QStringLiteral("/usr/share/obs/clock-source.lua");
    load(collectionOf({imageSource("Own", obs), imageSource("Now", "M/np.txt"),
                       imageSource("Chat", "M/chat.txt"), imageSource("Big", "M/big.html")}));
    for (const char *name : {"np.txt", "chat.txt", "big.html"})
        mediaFile(name);
    // The four rows pair a reason with the exclusion mark. Own stays though not excluded, Now and
    // Big stay with the mark set, and Chat has the same reason as Now but is copied because its
    // mark is cleared.
    TSource own = laterRow("Own", PathToWindows(obs, style), obs, QStringLiteral("script"));
    own.Kept = KeptReason::PartOfObs; // a cleared mark does not move it
    TSource now = laterRow("Now", disk("np.txt"), mediaJson + "np.txt", "text_ft2_source");
    now.Kept = KeptReason::WrittenByAnotherProgram;
    now.ExludeFromMigration = true;
    // Copied from Now so that type and reason agree; apart from name and paths, only the exclusion
    // mark set below tells them apart.
    TSource chat = now;
    chat.Name = "Chat";
    chat.Filename = disk("chat.txt");
    chat.OBSPath = mediaJson + "chat.txt";
    chat.ExludeFromMigration = false; // included by the user
    TSource big = laterRow("Big", disk("big.html"), mediaJson + "big.html", "browser_source");
    big.Kept = KeptReason::FolderTooLarge;
    big.ExludeFromMigration = true;
    for (const TSource &r : {own, now, chat, big})
        catalogue.SourceList.add(r);

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(log.messages.contains("  Kept where it is (part of OBS Studio): " + own.Filename));
    EXPECT_TRUE(
        log.messages.contains("  Kept where it is (written by another program): " + now.Filename));
    EXPECT_TRUE(log.messages.contains(
        "  Kept where it is (its folder is too large to move with it): " + big.Filename));
    const QString text = newText(newFilePath());
    // The text is searched for the JSON spelling, the log above for the disk spelling in Filename.
    for (const QString &kept : {obs, now.OBSPath, big.OBSPath})
        EXPECT_TRUE(text.contains(valueOf(kept))) << kept.toStdString();
    EXPECT_TRUE(text.contains(valueOf(jsonTarget("chat.txt"))));
    // Now is excluded as well, but its reason takes the place of the general exclusion message, so
    // the user is not told twice.
    EXPECT_FALSE(log.messages.contains(
        QStringLiteral("  Copying omitted due to explicit exclusion in the list for ") +
        now.Filename));
}

// Folders with subfolders cannot be faked in Windows style on a POSIX host
// (see MigrationFixture): these run in the host's style.
class MovedShowFolders : public MovedShow
{
protected:
    TSource movingRow(const QString &name, const QString &mediaName, const QString &type)
    {
        TSource r = laterRow(name, disk(mediaName), mediaJson + mediaName, type);
        // Makes the row stand for the file's whole folder: overlay/index.html brings overlay/css
        // and the rest along, though no row names them.
        r.MovesWithFolder = true;
        return r;
    }
};

TEST_F(MovedShowFolders, PagesAndScriptsMoveWithTheirWholeFolder)
{
    // Two pages share the folder overlay and the script has its own, so three rows need only two
    // folder copies. The text calls all three image_source; their real types are given in the
    // rows.
    load(collectionOf({imageSource("Overlay", "M/overlay/index.html"),
                       imageSource("Lower third", "M/overlay/third.html"),
                       imageSource("Timer", "M/scripts/timer.lua")}));
    // Each file holds its own relative name, so the check after the migration also notices files
    // that were swapped or put in the wrong subfolder.
    for (const char *name :
         {"overlay/index.html", "overlay/third.html", "overlay/css/a.css", "overlay/js/b.js",
          "overlay/img/sub/c.png", "scripts/timer.lua", "scripts/timer/state.txt"})
        mediaFile(name, name);
#ifndef _WIN32 // QFile::link makes an ordinary shortcut file on Windows
    const QString outside = tmp.write("outside/secret.txt", "outside");
    // One link to a file and one to a folder. They are asserted because, without the links, the
    // checks for their absence would pass for nothing.
    ASSERT_TRUE(QFile::link(outside, disk("overlay/linked.txt")));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), disk("overlay/linked")));
#endif
    catalogue.SourceList.add(movingRow("Overlay", "overlay/index.html", "browser_source"));
    catalogue.SourceList.add(movingRow("Lower third", "overlay/third.html", "browser_source"));
    catalogue.SourceList.add(movingRow("timer.lua", "scripts/timer.lua", "script"));

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    for (const char *name :
         {"overlay/index.html", "overlay/third.html", "overlay/css/a.css", "overlay/js/b.js",
          "overlay/img/sub/c.png", "scripts/timer.lua", "scripts/timer/state.txt"})
        EXPECT_EQ(readAll(inTarget(name)), name);
#ifndef _WIN32
    // Links are neither followed nor copied: nothing from outside comes along.
    EXPECT_FALSE(QFileInfo::exists(inTarget("overlay/linked.txt")));
    EXPECT_FALSE(QFileInfo::exists(inTarget("overlay/linked")));
#endif
    // One folder copy for both pages.
    EXPECT_EQ(log.messages.count("  The folder was copied for an earlier item already"), 1);
    const QString text = newText(newFilePath());
    for (const char *name : {"overlay/index.html", "overlay/third.html", "scripts/timer.lua"})
        EXPECT_TRUE(text.contains(valueOf(jsonTarget(name)))) << name;

    // The same show packed: the pages lie inside the bundle's copy.
    questions.folder = tmp.filePath("bundle");
    // packedFilePath reads target, so it has to follow the folder that questions will answer with.
    target = questions.folder;
    ASSERT_TRUE(pack().saved) << log.messages.join('\n').toStdString();
    const QString packed = newText(packedFilePath());
    EXPECT_TRUE(packed.contains(valueOf("./media/overlay/index.html")));
    EXPECT_TRUE(packed.contains(valueOf("./media/scripts/timer.lua")));
    EXPECT_EQ(readAll(tmp.filePath("bundle/media/overlay/img/sub/c.png")), "overlay/img/sub/c.png");
}

TEST_F(MovedShowFolders, AFolderAlreadyInTheTargetIsUsedWhereItIs)
{
    // The target is the media folder itself: the page's folder and the slide
    // show's folder are its subfolders already.
    chooseTarget(media);
    load(collectionOf(
        {imageSource("Overlay", "M/overlay/index.html"), imageSource("Slides", "M/slides")}));
    mediaFile("overlay/index.html", "page");
    mediaFile("overlay/css/a.css", "css");
    mediaFile("slides/1.png", "one");
    catalogue.SourceList.add(movingRow("Overlay", "overlay/index.html", "browser_source"));
    // A slide show's path names the folder itself, a page's path a file inside its folder. Both
    // must end in the same "already in the target folder" message.
    TSource slides = row("Slides", disk("slides"), mediaJson + "slides", "slideshow");
    slides.IsDirectory = true;
    catalogue.SourceList.add(slides);
    mediaFile("logo.png", "logo");
    addRow("Logo", "logo.png");

    MigrationProgress last;
    // Run directly instead of through migrate, to hand in a progress callback. It overwrites last
    // with each report, so the final one remains.
    MigrationCommand command(inputs(), log, clock);
    const MigrationOutcome outcome =
        command.run(questions, [&last](const MigrationProgress &now) { last = now; });
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    // The progress bar ends full: what is used where it is counts as done.
    EXPECT_EQ(last.filesDone, 3);
    // Four files lie in the folders, yet the total is 3, one for each row: a folder used in place
    // is not counted by its files.
    EXPECT_EQ(last.filesTotal, 3);
    EXPECT_EQ(last.bytesDone, last.bytesTotal);
    // Overlay and Slides account for these two; Logo gets the wording for a single file, counted
    // below.
    EXPECT_EQ(log.messages.count("  The folder is already in the target folder - used where it is"),
              2);
    const QString text = newText(newFilePath());
    EXPECT_TRUE(text.contains(valueOf(mediaJson + "overlay/index.html")));
    EXPECT_TRUE(text.contains(valueOf(mediaJson + "slides")));
    EXPECT_EQ(log.messages.count("  The file is already in the target folder - used where it is"),
              1);
    // entryList sorts by name, so the order is fixed. A renamed second copy such as "logo (2).png"
    // would appear here.
    EXPECT_EQ(QDir(media).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"logo.png", "overlay", "slides"}));
}

TEST_F(MovedShowFolders, ATargetInsideThePagesFolderIsLeftOutOfItsCopy)
{
    // The target lies inside the folder to be copied. A copy that walked into it would meet its
    // own output and nest deeper and deeper.
    chooseTarget(disk("overlay/out"));
    load(collectionOf({imageSource("Overlay", "M/overlay/index.html")}));
    mediaFile("overlay/index.html", "page");
    // Gives the target content before the run, so that there is something a careless copy would
    // take along.
    mediaFile("overlay/out/old.txt", "an earlier copy");
    catalogue.SourceList.add(movingRow("Overlay", "overlay/index.html", "browser_source"));

    ASSERT_TRUE(migrate().saved) << log.messages.join('\n').toStdString();
    EXPECT_EQ(readAll(inTarget("overlay/index.html")), "page");
    // This would be the target folder's copy within itself, holding old.txt.
    EXPECT_FALSE(QFileInfo::exists(inTarget("overlay/out")));
}

} // namespace
