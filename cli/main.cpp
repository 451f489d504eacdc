// tessary-cli: the analysis report of a scene collection on the command line.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// UTF-8 with "\n" line ends on every host: no translation to CR LF.
void writeUtf8(std::FILE *stream, const QString &text)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Gives the arguments as the system passed them, Unicode file names included.
    QCoreApplication app(argc, argv);
    const tessary::cli::CommandResult result =
        tessary::cli::runCommand(tessary::cli::parseCommandLine(app.arguments().mid(1)));
    writeUtf8(stdout, result.standardOutput);
    writeUtf8(stderr, result.standardError);
    return result.exitStatus;
}
