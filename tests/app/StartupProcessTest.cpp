// The installed program started from a command line, as a desktop or a CI
// step starts it: offscreen, with its home inside the test's folder.
#include "app/WindowHarness.h"

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

struct ProgramRun
{
    int exitCode = -1; // -1: it crashed or did not end
    QString out;
    QString err;
};

// headless: as from a console or a CI step without any display, where Qt
// would find no window system.
ProgramRun runProgram(const QStringList &arguments, const TempFolder &sandbox,
                      bool headless = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (headless) {
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("HOME"), sandbox.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       sandbox.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("APPDATA"), sandbox.filePath(QStringLiteral("appdata")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(sandbox.path());
    process.start(QStringLiteral(TESSARY_PATH), arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Every file below folder, but the caches the system's font library keeps
// in a home.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        if (!file.contains(QStringLiteral("/.cache/")))
            files << file;
    }
    files.sort();
    return files;
}

struct StartupCase
{
    const char *what;
    QStringList arguments; // "%good", "%missing", "%broken" stand for files of the sandbox
    int exitCode;
    QString outContains; // empty: standard output stays empty
    QString errContains; // empty: not looked at (Qt may warn there)
};

void expectRun(const StartupCase &c, const ProgramRun &run)
{
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.outContains.isEmpty())
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    else
        EXPECT_TRUE(run.out.contains(c.outContains)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.errContains)) << run.err.toStdString();
}

TEST(StartupProcess, QuitsAfterTheFirstAnalysisWithItsStatusOrWhyItFailed)
{
    TempFolder sandbox;
    const QString logo = writePicture(sandbox, QStringLiteral("media/logo.png"), {4, 4});
    const QString good = writeCollection(sandbox, QStringLiteral("Good.json"),
                                         QStringLiteral("Good"), {{"Logo", logo}});
    const QString missing = writeCollection(
        sandbox, QStringLiteral("Gaps.json"), QStringLiteral("Gaps"),
        {{"Logo", logo}, {"Gone", sandbox.filePath(QStringLiteral("media/gone.png"))}});
    const QString broken = sandbox.write(QStringLiteral("Broken.json"), "{ not json");
    const QString absent = sandbox.filePath(QStringLiteral("Absent.json"));

    const std::vector<StartupCase> cases = {
        {"verified", {"--quit-after-analysis", good}, 0, "All media files verified\n", {}},
        {"missing items are no failure",
         {"--quit-after-analysis", missing},
         0,
         "1 error found\n",
         {}},
        {"no collection", {"--quit-after-analysis", broken}, 2, {}, "not valid JSON"},
        {"no such file", {"--quit-after-analysis", absent}, 2, {}, "Could not open " + absent},
        {"file before the switch", {good, "--quit-after-analysis"}, 0, "verified", {}},
        {"switch without a file", {"--quit-after-analysis"}, 2, {}, "needs a FILE"},
        {"two files", {"--quit-after-analysis", good, missing}, 2, {}, "one file at most"},
        {"unknown switch", {"--frobnicate", good}, 2, {}, "frobnicate"},
        {"help", {"--help"}, 0, "--quit-after-analysis", {}},
        {"version", {"--version"}, 0, "Tessary V 2.1\n", {}},
    };
    const QStringList before = filesUnder(sandbox.path());
    for (const StartupCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runProgram(c.arguments, sandbox);
        expectRun(c, run);
    }
    // No settings are kept between runs: no run left a file behind.
    EXPECT_EQ(filesUnder(sandbox.path()), before);
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// Help and an unattended analysis need no display; the window says it needs
// one instead of aborting.
TEST(StartupProcess, WithoutADisplayOnlyTheWindowIsRefused)
{
    TempFolder sandbox;
    const QString good = writeCollection(
        sandbox, QStringLiteral("Good.json"), QStringLiteral("Good"),
        {{"Logo", writePicture(sandbox, QStringLiteral("media/logo.png"), {4, 4})}});
    const std::vector<StartupCase> cases = {
        {"help", {"--help"}, 0, "--quit-after-analysis", {}},
        {"analysis", {"--quit-after-analysis", good}, 0, "All media files verified\n", {}},
        {"window", {good}, 2, {}, "No display to show the window on"},
    };
    for (const StartupCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runProgram(c.arguments, sandbox, true);
        expectRun(c, run);
    }
}
#endif

} // namespace
