// The built tessary-cli against a stand-in server that sends one message of
// 200 MB: the connection closes with its own error, and the program's peak
// memory stays far below the message.
#include "cli/CliProcess.h"
#include "support/FakeObs.h"
#include "support/TestFiles.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Under AddressSanitizer the resident memory is mostly the sanitizer's own
// (shadow memory, the quarantine of freed blocks), not the program's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsTheProgramsOwn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsTheProgramsOwn = false;
#else
constexpr bool kMemoryIsTheProgramsOwn = true;
#endif
#else
constexpr bool kMemoryIsTheProgramsOwn = true;
#endif

// What the runner says of the program's peak resident memory, in bytes.
long long peakOf(const QByteArray &err)
{
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("peak-resident-bytes (\\d+)\n$"))
            .match(QString::fromUtf8(err));
    return said.hasMatch() ? said.captured(1).toLongLong() : -1;
}

TEST(LiveMemory, A200MBMessageEndsTheConnectionAndTheProgramStaysUnder100MB)
{
    struct Oversized
    {
        const char *what;
        QStringList command;
        std::function<void(FakeObs &)> script;
    };
    // In one frame (refused by its header) and in frames of 4 MB (refused
    // when their sum passes the limit).
    const Oversized cases[] = {
        {"HelloOfLiveStatusInOneFrame",
         {"live", "status"},
         [](FakeObs &obs) {
             obs.helloBytes = obs.hugeBytes;
             obs.frameBytes = quint64(obs.hugeBytes);
         }},
        {"BatchAnswerOfLiveCheckInFrames",
         {"live", "check"},
         [](FakeObs &obs) {
             obs.faults["GetInputList"] = FakeObs::Fault::Huge;
             obs.frameBytes = 4 << 20;
         }},
    };
    for (const Oversized &oversized : cases) {
        SCOPED_TRACE(oversized.what);
        TempFolder temp;
        ASSERT_TRUE(temp.isValid());
        FakeObs obs;
        obs.hugeBytes = qint64(200) << 20;
        oversized.script(obs);
        QProcess cli;
        sandboxed(cli, temp.path());
        cli.start(QStringLiteral(PEAK_MEMORY_RUNNER),
                  QStringList{QStringLiteral(TESSARY_CLI_PATH)} + oversized.command +
                      QStringList{"--port", QString::number(obs.port())});
        // The stand-in answers from this thread's events while the program runs.
        QEventLoop loop;
        QObject::connect(&cli, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (cli.state() != QProcess::NotRunning)
            loop.exec();
        ASSERT_EQ(cli.state(), QProcess::NotRunning);
        const QByteArray err = cli.readAllStandardOutput() + cli.readAllStandardError();
        EXPECT_EQ(cli.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains("OBS Studio sent a message larger than 16 MB; the connection was "
                                 "closed."))
            << err.toStdString();
        const long long peak = peakOf(err);
        EXPECT_GT(peak, 0);
        RecordProperty(std::string("peak_bytes_") + oversized.what, std::to_string(peak));
        std::cout << oversized.what << ": tessary-cli peak resident memory " << peak / (1 << 20)
                  << " MB\n";
        if (kMemoryIsTheProgramsOwn) {
            EXPECT_LT(peak, 100LL << 20);
        }
    }
}

} // namespace
