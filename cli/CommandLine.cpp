#include "cli/CommandLine.h"

namespace tessary::cli {

namespace {

CommandLine usageError(const QString &problem)
{
    return {CommandLine::Action::UsageError, {}, problem};
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {CommandLine::Action::Help, {}, {}};

    const QString &command = arguments.first();
    if (command != QLatin1String("report"))
        return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
    if (arguments.size() < 2)
        return usageError(QStringLiteral("report needs the collection file"));
    if (arguments.size() > 2)
        return usageError(
            QStringLiteral("report takes one file, not %1").arg(arguments.size() - 1));
    return {CommandLine::Action::Report, arguments[1], {}};
}

QString usageText()
{
    return QStringLiteral(
        "Usage: tessary-cli report FILE\n"
        "       tessary-cli --help\n"
        "\n"
        "Prints the analysis report of the OBS Studio scene collection FILE, as the\n"
        "window's Report tab shows it. The file is only read.\n"
        "\n"
        "Exit status: 0 every media file and folder exists, 1 some are missing,\n"
        "2 the file cannot be read, is not a scene collection, or the command line\n"
        "is wrong.\n");
}

} // namespace tessary::cli
