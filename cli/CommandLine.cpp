#include "cli/CommandLine.h"

namespace tessary::cli {

namespace {

CommandLine usageError(const QString &problem)
{
    return {CommandLine::Action::UsageError, {}, {}, problem};
}

// What each command takes after its name.
struct CommandShape
{
    const char *name;
    CommandLine::Action action;
    QStringList operands; // their names, as the usage text spells them
};

const CommandShape kCommands[] = {
    {"report", CommandLine::Action::Report, {QStringLiteral("the collection file")}},
    {"migrate",
     CommandLine::Action::Migrate,
     {QStringLiteral("the collection file"), QStringLiteral("the target folder")}},
};

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {CommandLine::Action::Help, {}, {}, {}};

    const QString &command = arguments.first();
    for (const CommandShape &shape : kCommands) {
        if (command != QLatin1String(shape.name))
            continue;
        const QStringList operands = arguments.mid(1);
        const qsizetype wanted = shape.operands.size();
        if (operands.size() < wanted)
            return usageError(
                QStringLiteral("%1 needs %2").arg(command, shape.operands.join(" and ")));
        if (operands.size() > wanted)
            return usageError(
                QStringLiteral("%1 takes %2 %3, not %4")
                    .arg(command)
                    .arg(wanted)
                    .arg(wanted == 1 ? QStringLiteral("argument") : QStringLiteral("arguments"))
                    .arg(operands.size()));
        for (qsizetype i = 0; i < wanted; ++i) {
            if (operands[i].isEmpty())
                return usageError(
                    QStringLiteral("%1: %2 is empty").arg(command, shape.operands[i]));
        }
        CommandLine result{shape.action, operands[0], {}, {}};
        if (wanted > 1)
            result.targetFolder = operands[1];
        return result;
    }
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

QString usageText()
{
    return QStringLiteral(
        "Usage: tessary-cli report FILE\n"
        "       tessary-cli migrate FILE TARGET_FOLDER\n"
        "       tessary-cli --help\n"
        "\n"
        "report  Prints the analysis report of the OBS Studio scene collection FILE,\n"
        "        as the window's Report tab shows it. The file is only read.\n"
        "        Exit status: 0 every media file and folder exists, 1 some are\n"
        "        missing.\n"
        "\n"
        "migrate Migrates FILE as the window's \"Migrate scene collection\" does, with\n"
        "        both confirmations answered yes: copies its media into\n"
        "        TARGET_FOLDER (created when missing) and saves a new collection with\n"
        "        the new paths in your OBS Studio scene collection folder. FILE is\n"
        "        only read. The migration log goes to standard output as it grows.\n"
        "        Exit status: 0 the new collection was saved, 1 the migration was\n"
        "        refused (missing media) or failed and nothing was saved.\n"
        "\n"
        "Exit status 2: the file cannot be read, is not a scene collection, or the\n"
        "command line is wrong.\n");
}

} // namespace tessary::cli
