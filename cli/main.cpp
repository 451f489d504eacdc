// tessary-cli: the analysis report and the migration of a scene collection on
// the command line.
#include "cli/Commands.h"
#include "platform/Host.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// UTF-8 with "\n" line ends on every host: no translation to CR LF.
void writeUtf8(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    platform::writeExactly(stream, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

int main(int argc, char *argv[])
{
    // Gives the arguments as the system passed them, Unicode file names included.
    QCoreApplication app(argc, argv);
    const tessary::cli::CommandResult result =
        tessary::cli::runCommand(tessary::cli::parseCommandLine(app.arguments().mid(1)),
                                 [](const QString &text) { writeUtf8(stdout, text); });
    writeUtf8(stdout, result.standardOutput);
    writeUtf8(stderr, result.standardError);
    return result.exitStatus;
}
