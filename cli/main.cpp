// tessary-cli: the analysis report and the migration of a scene collection on
// the command line.
#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "core/TextBridge.h"
#include "platform/Host.h"
#include "platform/StopRequests.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// UTF-8 with "\n" line ends on every host: no translation to CR LF. A
// control character that a value brought along is shown, never obeyed.
bool writeUtf8(std::FILE *stream, const QString &text, std::u16string *error = nullptr)
{
    const QByteArray bytes = tessary::cli::terminalSafe(text).toUtf8();
    return platform::writeExactly(
        stream, std::string_view(bytes.constData(), std::size_t(bytes.size())), error);
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread starts: Ctrl+C and SIGTERM then reach the watcher,
    // which stops a migration in order, and a closed standard output is a
    // failed write instead of the end of the process.
    platform::StopRequests stops;
    platform::ignoreBrokenPipes();

    // Gives the arguments as the system passed them, Unicode file names included.
    QCoreApplication app(argc, argv);
    tessary::cli::BufferedOutput out(stdout);
    const tessary::cli::CommandLine commandLine =
        tessary::cli::parseCommandLine(app.arguments().mid(1));
    // Every output is gathered into few writes, a migration's log too: one
    // write per line would cost more than the copies of small files. A line
    // still leaves within a moment by itself (see BufferedOutput), so a
    // reader, or a script that stops the command, sees each step while it
    // runs; a stop ends the command in order, and the rest leaves below.
    const tessary::cli::CommandResult result = tessary::cli::runCommand(
        commandLine, [&out](const QString &text) { out.write(tessary::cli::terminalSafe(text)); },
        &stops);
    out.write(tessary::cli::terminalSafe(result.standardOutput));
    out.flush();
    writeUtf8(stderr, result.standardError);
    if (!out.failed())
        return result.exitStatus;
    // The output is incomplete: say so, and what the command did all the same.
    QString why = QStringLiteral("tessary-cli: standard output could not be written (%1); the "
                                 "output is incomplete\n")
                      .arg(out.error());
    if (!result.savedFile.isEmpty())
        why += QStringLiteral("tessary-cli: the new scene collection was saved as %1\n")
                   .arg(result.savedFile);
    writeUtf8(stderr, why);
    return tessary::cli::Failure;
}
