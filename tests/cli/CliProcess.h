// Runs the built tessary-cli as a child process whose home and configuration
// folders lie inside the test's temporary folder, so that nothing it writes
// can reach the user's real OBS Studio folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tessary::test {

struct CliRun
{
    int exitCode = -1; // -1: it crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// The scene collection folder of a child started by runCli in sandbox.
inline QString sceneFolderIn(const QString &sandbox)
{
    return sandbox + QStringLiteral("/config/obs-studio/basic/scenes");
}

// Prepares process to run in the folder sandbox, with HOME at sandbox/home,
// the configuration folder (XDG_CONFIG_HOME; APPDATA on Windows) at
// sandbox/config and the more variables set.
inline void sandboxed(QProcess &process, const QString &sandbox,
                      const QHash<QString, QString> &more = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), sandbox + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox + QStringLiteral("/config"));
    environment.insert(QStringLiteral("APPDATA"),
                       QDir::toNativeSeparators(sandbox + QStringLiteral("/config")));
    for (auto variable = more.cbegin(); variable != more.cend(); ++variable)
        environment.insert(variable.key(), variable.value());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(sandbox);
}

// Runs the program in the folder sandbox (see sandboxed()).
inline CliRun runCli(const QStringList &arguments, const QString &sandbox,
                     const QHash<QString, QString> &more = {})
{
    QProcess process;
    sandboxed(process, sandbox, more);
    process.start(QStringLiteral(TESSARY_CLI_PATH), arguments);
    CliRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace tessary::test
