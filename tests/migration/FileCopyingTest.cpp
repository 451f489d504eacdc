/*
 * Tests the copying of a single file and of a folder on real temporary folders. The folder tests
 * check the returned counts together with the log lines and, where content is at stake, the files
 * on disk. Files come from the top level of the source, and one that cannot be copied is counted
 * as failed while the run goes on. Options decide whether an existing target is kept instead of
 * replaced, and a stop flag can end the copy early.
 */
#include "migration/FileCopying.h"

#include "MigrationFixture.h"
#include "migration/MigrationProgress.h"

using namespace tessary;
using namespace tessary::test;

TEST(FileCopying, FolderCopyTakesOnlyThePlainFilesAndLogsEachStep)
{
    TempFolder tmp;
    const QString src = tmp.makeFolder("Slides");
    tmp.write("Slides/README", "no full stop");
    tmp.write("Slides/.thumbs", "hidden");
    tmp.write("Slides/old/b.png", "in a subfolder");
    const QString dst = tmp.makeFolder("Out/Slides");
    tmp.write("Out/Slides/README", "replaced");

    // The source is given with and without a closing slash; both rounds expect the same log, so no
    // path may show a doubled slash. The second round also replaces the file that the first one
    // wrote.
    for (const QString &given : {src, src + u'/'}) {
        RecordingLog log;
        const FolderCopyResult result = CopyEntireDirectory(given, dst, PathStyle::Posix, log);
        EXPECT_EQ(log.messages,
                  QStringList({"  Directory copy started", " ", "     Source " + src + "/README",
                               "     Target " + dst + "/README", "     Copy successful", "",
                               "     Subfolder not copied: " + src + "/old",
                               "  Directory copy ended - 1 files copied"}));
        EXPECT_EQ(result.copied, 1);
        EXPECT_EQ(result.failed, 0);
    }
    EXPECT_EQ(readAll(dst + "/README"), "no full stop");
    // Hidden entries are listed too, as a copied .thumbs would otherwise go unnoticed.
    EXPECT_EQ(QDir(dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"README"}));
}

TEST(FileCopying, FailuresAreCountedAndTheLoopGoesOn)
{
    TempFolder tmp;
    const QString src = tmp.makeFolder("S");
    for (const char *name : {"a", "b", "c"})
        tmp.write(QStringLiteral("S/") + name, name);
    const QString dst = tmp.makeFolder("T");
    // With a and c blocked and b free, a run in name order meets a failure before b and another
    // after it, so the count of 1 copied shows that the first failure did not end the loop.
    tmp.makeFolder("T/a"); // a folder where a file should go
    tmp.makeFolder("T/c");

    RecordingLog log;
    const FolderCopyResult result = CopyEntireDirectory(src, dst, PathStyle::Posix, log);
    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(log.messages.count("     Copy failed"), 2);
    EXPECT_EQ(log.messages.last(), "  Directory copy ended - 1 files copied");

    RecordingLog missing;
    EXPECT_EQ(CopyEntireDirectory(tmp.filePath("none"), dst, PathStyle::Posix, missing).copied, 0);
    EXPECT_EQ(missing.messages, QStringList({"  Directory copy started", " ",
                                             "  Directory copy ended - 0 files copied"}));
}

TEST(FileCopying, AFolderIsNeverCopiedOntoItself)
{
    TempFolder tmp;
    const QString src = tmp.makeFolder("S");
    tmp.write("S/a", "keep");
    RecordingLog log;
    // A replacing copy that cleared its target first would destroy the one existing file here, so
    // the case must be caught before anything is written.
    const FolderCopyResult result = CopyEntireDirectory(src, src, PathStyle::Posix, log);
    EXPECT_EQ(result.failed, 1);
    EXPECT_TRUE(log.messages.contains("     Not copied - the target is the source file itself"));
    EXPECT_EQ(readAll(src + "/a"), "keep");
}

TEST(FileCopying, SingleFileReplacesTheTargetAndReportsItsBytes)
{
    TempFolder tmp;
    const QString src = tmp.write("a.bin", QByteArray(100000, 'x'));
    const QString dst = tmp.write("b.bin", "old and longer than nothing");
    // The meter hands each state to the callback, which overwrites this variable; after the copy
    // it holds the final report of 1 file and 100000 bytes.
    MigrationProgress last;
    ProgressMeter meter([&](const MigrationProgress &p) { last = p; });
    meter.setTotals(1, 100000);
    EXPECT_TRUE(CopySingleFile(src, dst, &meter));
    EXPECT_EQ(readAll(dst), QByteArray(100000, 'x'));
    EXPECT_EQ(last.filesDone, 1);
    EXPECT_EQ(last.bytesDone, 100000u);
    EXPECT_FALSE(CopySingleFile(tmp.filePath("missing"), dst));
    EXPECT_FALSE(CopySingleFile(src, tmp.filePath("no/such/folder/a.bin")));
}

TEST(FileCopying, AKeepingFolderCopyReusesEqualFilesAndNeverWritesOthers)
{
    TempFolder tmp;
    const QString src = tmp.makeFolder("S");
    for (const char *name : {"same", "other", "new"})
        tmp.write(QStringLiteral("S/") + name, name);
    const QString dst = tmp.makeFolder("T");
    tmp.write("T/same", "same");
    tmp.write("T/other", "someone else's");

    RecordingLog log;
    FolderCopyOptions options;
    options.existing = ExistingTarget::Keep;
    const FolderCopyResult result = CopyEntireDirectory(src, dst, PathStyle::Posix, log, options);
    // An equal file counts as copied although it is not written again: "same" and "new" make 2,
    // and "other", whose content differs, is the 1 failure.
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(readAll(dst + "/other"), "someone else's");
    EXPECT_EQ(readAll(dst + "/new"), "new");
    EXPECT_TRUE(log.messages.contains(
        "     The same file is already in the target folder - not copied again"));
    EXPECT_TRUE(log.messages.contains(
        "     Not copied - another file of this name is already in the target folder"));
    EXPECT_EQ(log.messages.last(), "  Directory copy ended - 2 files copied");
}

TEST(FileCopying, AFolderCopyTellsAnUnreadableFolderAndAStopApart)
{
    TempFolder tmp;
    const QString src = tmp.makeFolder("S");
    tmp.write("S/a", "a");
    const QString dst = tmp.makeFolder("T");

    RecordingLog log;
    const FolderCopyResult missing =
        CopyEntireDirectory(tmp.filePath("none"), dst, PathStyle::Posix, log);
    EXPECT_FALSE(missing.listed);
    EXPECT_FALSE(missing.listError.isEmpty());
    EXPECT_FALSE(missing.stopped);

    // The flag is set before the call, so the folder is still listed but the copy ends ahead of
    // its first file. It is passed by pointer and must outlive the call.
    const std::atomic<bool> stop{true};
    FolderCopyOptions options;
    options.stop = &stop;
    const FolderCopyResult stopped = CopyEntireDirectory(src, dst, PathStyle::Posix, log, options);
    EXPECT_TRUE(stopped.listed);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.copied, 0);
    EXPECT_FALSE(QFileInfo::exists(dst + "/a"));
    EXPECT_EQ(log.messages.last(), "  Directory copy ended - 0 files copied");
}
