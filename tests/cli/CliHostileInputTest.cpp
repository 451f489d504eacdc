// The built tessary-cli against hostile input: names that would act on a
// terminal, archives it cannot read, and a pack that is signalled or killed
// while its archive grows.
#include "CliProcess.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"
#include "support/ZipFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::CliRun;
using test::everythingUnder;

// A name from the file that would clear the screen and forge a line.
const QString kEvil = QStringLiteral("Evil\x1b[2J...\nStreaming: yes\x07");
// kEvil as the program has to print it: the escape, newline and bell characters each turn into
// readable text. A doubled backslash here is a single one in the output.
const QByteArray kEvilShown = "Evil\\x1b[2J...\\nStreaming: yes\\x07";

QStringList linesOf(const QByteArray &out)
{
    return QString::fromUtf8(out).split(u'\n');
}

// Escape characters never reach the terminal, and no output line is forged.
void expectNothingRaw(const CliRun &run)
{
    // Takes the whole run, so that standard output and standard error are both searched for the
    // escape character.
    EXPECT_FALSE(run.out.contains('\x1b')) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains('\x07'));
    EXPECT_FALSE(run.err.contains('\x1b'));
    // A newline taken raw from a name cannot be told from the program's own by its byte, so the
    // lines are looked at instead: kEvil printed as it is would produce one that starts with
    // "Streaming: yes".
    for (const QString &line : linesOf(run.out))
        EXPECT_FALSE(line.startsWith("Streaming: yes")) << line.toStdString();
}

TEST(CliTerminal, ReportShowsControlCharactersOfTheFileAsVisibleEscapes)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // The picture is written under the same odd name that the collection links to, so no missing
    // file plays into the exit status expected below.
    const QString logo = temp.write(QString::fromUtf8("Bühne/logo\x1b[31m.png"), "png");
    const QJsonArray sources{test::scene(kEvil, {"Logo"}),
                             test::source("image_source", "Logo\nStatus: OK", {{"file", logo}})};
    temp.write("Show.json", test::obsFile(sources, {}, kEvil));

    const CliRun run = test::runCli({"report", "Show.json"}, temp.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    expectNothingRaw(run);
    EXPECT_TRUE(run.out.contains("Name of scene collection is \"" + kEvilShown + "\""))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Scene \"" + kEvilShown + "\""));
    // The first "\\n" is the visible escape inside the name, the last "\n" the real end of the
    // line. Together they show that the whole name stayed on one line.
    EXPECT_TRUE(run.out.contains("Item name: Logo\\nStatus: OK\n"));
    // Letters beyond ASCII stay as they are.
    EXPECT_TRUE(run.out.contains("Bühne/logo\\x1b[31m.png")) << run.out.toStdString();
}

TEST(CliTerminal, RelinkAndMigrateShowControlCharactersAsVisibleEscapes)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // relink saves its new collection in this folder, and migrate then loads it from here.
    const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");
    // Same file name as the clip below, whose folder /gone is not part of the sandbox: this is the
    // file that relink has to find.
    temp.write("found/clip\x1b[2J.mp4", "mp4");
    const QJsonArray sources{
        test::scene("Main", {"Clip"}),
        test::source("ffmpeg_source", "Clip", {{"local_file", "/gone/clip\x1b[2J.mp4"}})};
    temp.write("Show.json", test::obsFile(sources, {}, kEvil));

    const CliRun relink = test::runCli({"relink", "Show.json", "found"}, temp.path());
    EXPECT_EQ(relink.exitCode, 0) << relink.err.toStdString();
    expectNothingRaw(relink);
    EXPECT_TRUE(relink.out.contains("found: /gone/clip\\x1b[2J.mp4 -> "))
        << relink.out.toStdString();

    // The relinked collection names the found clip; its migration logs it.
    const QStringList saved = QDir(scenes).entryList({"Show (relinked *).json"}, QDir::Files);
    // Has to be an ASSERT, because saved.first() below needs a list that is not empty.
    ASSERT_EQ(saved.size(), 1);
    const CliRun migrate =
        test::runCli({"migrate", scenes + u'/' + saved.first(), "out"}, temp.path());
    EXPECT_EQ(migrate.exitCode, 0) << migrate.out.toStdString() << migrate.err.toStdString();
    expectNothingRaw(migrate);
    EXPECT_TRUE(migrate.out.contains("found/clip\\x1b[2J.mp4")) << migrate.out.toStdString();
    // The pattern has no closing quote, so it also matches when more text follows the name.
    EXPECT_TRUE(migrate.out.contains("  from \"" + kEvilShown)) << migrate.out.toStdString();
}

// A .zip that cannot be read is a file that cannot be read: exit status 2,
// as for every other such file, and nothing is left behind.
struct BadArchive
{
    // Becomes the last part of the test's name, where GoogleTest takes letters, digits and
    // underscores, and it must differ from case to case.
    const char *what;
    QByteArray bytes;
    // 2 for an archive or collection that cannot be read, 1 for an archive that is refused because
    // of where an entry leads.
    int exitCode;
    const char *says;
};

// Holds no state of its own. It gives TEST_P its parameter, so that the archives run and fail as
// separate tests.
class CliBadArchive : public ::testing::TestWithParam<BadArchive>
{};

// The bytes of an archive with these entries, or an empty array when it cannot be written. The
// file is built in a temporary folder of its own and read before that folder goes out of scope.
QByteArray zipOf(const std::vector<test::ZipEntry> &entries)
{
    test::TempFolder temp;
    const QString path = temp.filePath("a.zip");
    return test::writeZip(path, entries) ? test::readAll(path) : QByteArray();
}

TEST_P(CliBadArchive, EndsWithItsExitStatusAndLeavesNothing)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    temp.makeFolder("config/obs-studio/basic/scenes");
    // The archive gets a folder to itself, apart from config, so that the listing at the end can
    // ask for exactly one entry.
    temp.write("cases/x.zip", GetParam().bytes);
    const CliRun run = test::runCli({"unpack", "cases/x.zip"}, temp.path());
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().says)) << run.err.toStdString();
    // Hidden entries count too, because the folders for unfinished work have names that start with
    // a dot.
    EXPECT_EQ(QDir(temp.filePath("cases"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"x.zip"});
}

// Must stay above kBadArchives: both are filled at program start in the order they stand in this
// file, and the table copies these bytes. The relative path matches the entry media/a.png of the
// archives.
const QByteArray kPacked =
    test::obsFile({test::source("image_source", "Logo", {{"file", "./media/a.png"}})}, {}, "Show");

const BadArchive kBadArchives[] = {
    {"Truncated",
     [] {
         // A zip file keeps its directory of entries at the end, so the first half has lost it.
         const QByteArray whole = zipOf({{"Show.json", kPacked}, {"media/a.png", "png"}});
         return whole.left(whole.size() / 2);
     }(),
     2, "x.zip"},
    {"NoZip", QByteArray(4000, 'x'), 2, "x.zip"},
    {"Empty", zipOf({}), 2, "x.zip"},
    {"NotJson", zipOf({{"Show.json", "{\"name\": \"Show\", "}, {"media/a.png", "png"}}), 2, ""},
    {"NoName", zipOf({{"Show.json", "{\"sources\": []}"}, {"media/a.png", "png"}}), 2, ""},
    {"EntryLeadingOutside", zipOf({{"Show.json", kPacked}, {"../a.png", "png"}}), 1,
     "leads outside its folder"},
};

INSTANTIATE_TEST_SUITE_P(Archives, CliBadArchive, ::testing::ValuesIn(kBadArchives),
                         [](const auto &info) { return std::string(info.param.what); });

// A show whose one clip takes the archive a while to write.
class CliPackSignals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        temp.makeFolder("config/obs-studio/basic/scenes");
        // 300 << 20 is 314,572,800 bytes (300 MiB): enough that the signal arrives while the
        // archive is still being written.
        const QString clip = temp.write("media/clip.mp4", QByteArray(qsizetype(300) << 20, 'c'));
        temp.write("Show.json",
                   test::obsFile({test::source("ffmpeg_source", "Clip", {{"local_file", clip}})}));
        temp.makeFolder("out");
    }

    // Starts tessary-cli pack into out/show.zip and waits until its archive
    // grows; false when it never did.
    bool startPackAndWaitForTheArchive(QProcess &pack)
    {
        test::sandboxed(pack, temp.path());
        pack.start(QStringLiteral(TESSARY_CLI_PATH), {"pack", "Show.json", "out/show.zip"});
        QElapsedTimer waited;
        waited.start();
        // The limit of 60 seconds keeps a pack that hangs from blocking the whole test run.
        while (waited.elapsed() < 60000) {
            pack.waitForReadyRead(20);
            // Output is appended, not replaced, because the awaited line may arrive in pieces over
            // several reads.
            output += pack.readAllStandardOutput();
            if (output.contains("Packing the folder into one file"))
                return true;
            // Looked at after reading, so that the line still counts when the program has just
            // ended. Without this check a pack that failed early would use up the full minute.
            if (pack.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

    test::TempFolder temp;
    // Collects standard output from the start of the pack on. The test adds what comes after the
    // signal, so failure messages show the whole run.
    QByteArray output;
};

// Signals are POSIX's; on Windows a console's Ctrl+C reaches the same stop.
#ifndef _WIN32
TEST_F(CliPackSignals, ASignalWhileTheArchiveGrowsSavesNothingAndLeavesNothing)
{
    // Both signals use the same target, out/show.zip, so the second round also relies on the first
    // having left nothing there.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Otherwise the line from the first round would still be in the buffer, and the second
        // wait would end before its archive had begun.
        output.clear();
        QProcess pack;
        ASSERT_TRUE(startPackAndWaitForTheArchive(pack)) << output.toStdString();
        ::kill(pid_t(pack.processId()), signal);
        ASSERT_TRUE(pack.waitForFinished(30000));
        output += pack.readAllStandardOutput();
        // A process ended by the signal itself would count as CrashExit. NormalExit shows that the
        // program caught the signal and stopped by its own means, and that its exit code has a
        // meaning.
        EXPECT_EQ(pack.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pack.exitCode(), 1) << output.toStdString();
        EXPECT_TRUE(output.contains("  Migration failed - stopped on request - no file saved"))
            << output.toStdString();
        EXPECT_EQ(everythingUnder(temp.filePath("out")), QStringList());
    }
}
#endif

TEST_F(CliPackSignals, WhatAKilledPackLeftIsRemovedByTheNextPack)
{
    QProcess pack;
    ASSERT_TRUE(startPackAndWaitForTheArchive(pack)) << output.toStdString();
    pack.kill(); // SIGKILL: nothing of it can tidy up
    ASSERT_TRUE(pack.waitForFinished(30000));
    const QStringList left = everythingUnder(temp.filePath("out"));
    // Proves that the kill came while there was something to leave behind, and guards left.first()
    // below.
    ASSERT_FALSE(left.isEmpty());
    EXPECT_TRUE(left.first().startsWith(".tessary-packing-show.zip-"))
        << left.first().toStdString();

    // Same target as the killed run: the name of the folder left behind contains the target's
    // name, show.zip.
    const CliRun again = test::runCli({"pack", "Show.json", "out/show.zip"}, temp.path());
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("Removed 1 unfinished packing or unpacking folder of earlier "
                                   "attempts"));
    // Lists hidden entries as well, so a leftover folder with its leading dot would make the
    // comparison fail.
    EXPECT_EQ(QDir(temp.filePath("out"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"show.zip"});
}

} // namespace
} // namespace tessary
