// tessary-cli as the system meets it: stopped by a signal or killed in the
// middle of a copy, writing into a pipe whose reader has gone, or onto a
// full disk. Nothing is ever left cut off under a medium's name, a stop
// saves nothing, and a failed write to standard output is never a silent
// success.
#include "CliProcess.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/types.h>
#endif

namespace tessary {
namespace {

#ifndef _WIN32

constexpr qint64 kClipSize = qint64(128) << 20;

QStringList collectionsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
}

QStringList partialFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".tessary-partial-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// A show with one large clip, so that a copy is still running when the
// signal comes.
struct ClipShow
{
    explicit ClipShow(const test::TempFolder &temp) : temp(temp)
    {
        clip = temp.filePath(QStringLiteral("media/clip2.mp4"));
        QDir().mkpath(QFileInfo(clip).absolutePath());
        QFile file(clip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kClipSize));
        temp.write("show.json",
                   test::obsFile({test::scene("Main", {"Clip"}),
                                  test::source("ffmpeg_source", "Clip", {{"local_file", clip}})}));
        scenes = temp.makeFolder("config/obs-studio/basic/scenes");
        target = temp.filePath("target");
    }

    // The copy in the target folder is either absent or whole: never cut off.
    void expectNoCutOffCopy() const
    {
        const QFileInfo copy(target + QStringLiteral("/clip2.mp4"));
        if (copy.exists()) {
            EXPECT_EQ(copy.size(), kClipSize) << "a cut-off file under the medium's name";
        }
    }

    const test::TempFolder &temp;
    QString clip, scenes, target;
};

TEST(CliSafety, ASignalInTheMiddleOfACopyLeavesNothingCutOffAndSavesNothing)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const ClipShow show(temp);
    struct Case
    {
        const char *name;
        int signal;
    };
    for (const Case &c :
         {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGKILL", SIGKILL}}) {
        SCOPED_TRACE(c.name);
        QDir(show.target).removeRecursively();
        QProcess process;
        test::sandboxed(process, temp.path());
        process.start(QStringLiteral(TESSARY_CLI_PATH), {"migrate", "show.json", "target"});
        QByteArray out;
        while (!out.contains("File copy started...") && process.waitForReadyRead(30000))
            out += process.readAllStandardOutput();
        ASSERT_TRUE(out.contains("File copy started...")) << out.toStdString();
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        out += process.readAllStandardOutput();

        if (c.signal == SIGKILL) {
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        } else {
            // A stop: the partial copy removed, exit 1, the log says why.
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_TRUE(out.endsWith("   Migration failed - stopped on request - no file saved\n"))
                << out.toStdString();
            EXPECT_TRUE(process.readAllStandardError().contains("migration not completed"));
            EXPECT_EQ(partialFilesIn(show.target), QStringList());
        }
        show.expectNoCutOffCopy();
        EXPECT_EQ(collectionsIn(show.scenes), QStringList());
    }

    // The next attempt removes what the killed one left and completes.
    const test::CliRun again = test::runCli({"migrate", "show.json", "target"}, temp.path());
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(partialFilesIn(show.target), QStringList());
    EXPECT_EQ(QFileInfo(show.target + QStringLiteral("/clip2.mp4")).size(), kClipSize);
    EXPECT_EQ(collectionsIn(show.scenes).size(), 1);
}

// A reader that goes away (tessary-cli migrate ... | head) ends neither the
// migration nor its save; the exit status and standard error say that the
// output was cut short, and where the collection went.
TEST(CliSafety, AClosedStandardOutputDoesNotEndTheMigration)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const ClipShow show(temp);
    QProcess shell;
    test::sandboxed(shell, temp.path());
    shell.start(QStringLiteral("/bin/sh"),
                {"-c",
                 R"(("$0" migrate show.json target 2>err.txt; echo $? >status.txt) | head -c 0)",
                 QStringLiteral(TESSARY_CLI_PATH)});
    ASSERT_TRUE(shell.waitForFinished(60000));

    EXPECT_EQ(test::readAll(temp.filePath("status.txt")).trimmed(), "2");
    const QStringList saved = collectionsIn(show.scenes);
    ASSERT_EQ(saved.size(), 1);
    const QByteArray err = test::readAll(temp.filePath("err.txt"));
    EXPECT_TRUE(err.startsWith("tessary-cli: standard output could not be written ("))
        << err.toStdString();
    EXPECT_TRUE(err.contains(("tessary-cli: the new scene collection was saved as " + show.scenes +
                              u'/' + saved[0] + u'\n')
                                 .toUtf8()))
        << err.toStdString();
    EXPECT_EQ(QFileInfo(show.target + QStringLiteral("/clip2.mp4")).size(), kClipSize);
}

TEST(CliSafety, AFailedWriteToStandardOutputIsNeverASuccess)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    temp.write("show.json", test::obsFile({test::scene("Main", {})}));
    for (const QStringList &arguments :
         {QStringList{"report", "show.json"}, QStringList{"--help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        test::sandboxed(process, temp.path());
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TESSARY_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(process.readAllStandardError(),
                  "tessary-cli: standard output could not be written (No space left on device); "
                  "the output is incomplete\n");
    }
}

#endif

} // namespace
} // namespace tessary
