#include "cli/CommandLine.h"

namespace tessary::cli {

namespace {

CommandLine commandLine(CommandLine::Action action, const QString &file = {})
{
    CommandLine result;
    result.action = action;
    result.file = file;
    return result;
}

CommandLine usageError(const QString &problem)
{
    CommandLine result = commandLine(CommandLine::Action::UsageError);
    result.problem = problem;
    return result;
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
    {"pack",
     CommandLine::Action::Pack,
     {QStringLiteral("the collection file"), QStringLiteral("the bundle folder")}},
};

CommandLine parseLive(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("live needs status, check or relink"));
    CommandLine result;
    const QString &sub = arguments.first();
    if (sub == QLatin1String("status"))
        result.action = CommandLine::Action::LiveStatus;
    else if (sub == QLatin1String("check"))
        result.action = CommandLine::Action::LiveCheck;
    else if (sub == QLatin1String("relink"))
        result.action = CommandLine::Action::LiveRelink;
    else
        return usageError(QStringLiteral("unknown live command \"%1\"").arg(sub));

    QStringList operands;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool takesValue = a == QLatin1String("--port") || a == QLatin1String("--host") ||
                                a == QLatin1String("--password-file");
        if (takesValue && i + 1 >= arguments.size())
            return usageError(QStringLiteral("%1 needs a value").arg(a));
        if (a == QLatin1String("--port")) {
            bool ok = false;
            const uint port = arguments[++i].toUInt(&ok);
            if (!ok || port == 0 || port > 65535)
                return usageError(QStringLiteral("--port needs a number from 1 to 65535"));
            result.port = static_cast<quint16>(port);
        } else if (a == QLatin1String("--host")) {
            result.host = arguments[++i];
        } else if (a == QLatin1String("--password-file")) {
            result.passwordFile = arguments[++i];
        } else if (a == QLatin1String("--yes-while-live")) {
            result.yesWhileLive = true;
        } else if (a == QLatin1String("--first")) {
            result.takeFirstOfTies = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("live: unknown option \"%1\"").arg(a));
        } else if (a.isEmpty()) {
            return usageError(QStringLiteral("live: an argument is empty"));
        } else {
            operands << a;
        }
    }
    if (result.action == CommandLine::Action::LiveRelink) {
        if (operands.isEmpty())
            return usageError(QStringLiteral("live relink needs at least one folder"));
        result.searchFolders = operands;
    } else if (!operands.isEmpty()) {
        return usageError(QStringLiteral("live %1 takes no folder").arg(sub));
    }
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return commandLine(CommandLine::Action::Help);

    const QString &command = arguments.first();
    if (command == QLatin1String("live"))
        return parseLive(arguments.mid(1));
    if (command == QLatin1String("relink")) {
        QStringList operands = arguments.mid(1);
        const bool first = operands.removeAll(QStringLiteral("--first")) > 0;
        if (operands.size() < 2)
            return usageError(
                QStringLiteral("relink needs the collection file and at least one folder"));
        if (operands.contains(QString()))
            return usageError(QStringLiteral("relink: an argument is empty"));
        CommandLine result = commandLine(CommandLine::Action::Relink, operands[0]);
        result.searchFolders = operands.mid(1);
        result.takeFirstOfTies = first;
        return result;
    }
    if (command == QLatin1String("unpack")) {
        // The packed collection file or .zip file, and for a .zip file the
        // folder its media go to.
        const QStringList operands = arguments.mid(1);
        if (operands.isEmpty() || operands.size() > 2)
            return usageError(QStringLiteral(
                "unpack needs the packed collection file or .zip file, and for a .zip file at "
                "most a media folder"));
        if (operands.contains(QString()))
            return usageError(QStringLiteral("unpack: an argument is empty"));
        CommandLine result = commandLine(CommandLine::Action::Unpack, operands[0]);
        if (operands.size() == 2)
            result.targetFolder = operands[1];
        return result;
    }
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
        CommandLine result = commandLine(shape.action, operands[0]);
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
        "       tessary-cli relink [--first] FILE FOLDER...\n"
        "       tessary-cli pack FILE BUNDLE_FOLDER|BUNDLE.zip\n"
        "       tessary-cli unpack BUNDLE_COLLECTION_FILE|BUNDLE.zip [MEDIA_FOLDER]\n"
        "       tessary-cli live status [CONNECTION]\n"
        "       tessary-cli live check [CONNECTION]\n"
        "       tessary-cli live relink [--first] [--yes-while-live] [CONNECTION] FOLDER...\n"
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
        "relink  Searches every FOLDER, at any depth, for the missing media of FILE\n"
        "        by name; where several files share a name, the one whose folders\n"
        "        agree with the missing path's wins, and a tie is left open unless\n"
        "        --first takes the first candidate. Prints one line per missing\n"
        "        item and, when any was found, saves a new collection with the\n"
        "        found paths in your OBS Studio scene collection folder, named\n"
        "        \"... (relinked Y.M.D.h.m.s)\". FILE is only read.\n"
        "        Exit status: 0 nothing is missing any more, 1 something still is.\n"
        "\n"
        "pack    Packs FILE for another computer: migrates it as \"migrate\" does, but\n"
        "        into BUNDLE_FOLDER/media, with paths relative to the bundle\n"
        "        (\"./media/NAME\"), and saves the new collection and a README.txt\n"
        "        in BUNDLE_FOLDER itself. Copy the whole folder to the other\n"
        "        computer and unpack it there. A target ending in \".zip\" packs\n"
        "        into that one new file instead (never over an existing file).\n"
        "        Exit status as for migrate.\n"
        "\n"
        "unpack  Turns the \"./\" paths of a packed collection into this computer's\n"
        "        paths inside the bundle folder and saves the result in your OBS\n"
        "        Studio scene collection folder as \"... (unpacked Y.M.D.h.m.s)\".\n"
        "        The bundle is only read. A .zip file is first extracted into\n"
        "        MEDIA_FOLDER (a new folder; by default one named after the\n"
        "        collection beside the file). Sources of another system's kinds\n"
        "        (camera, screen, window, sound, text) become this system's, and\n"
        "        each change is listed. Exit status: 0 saved and nothing is\n"
        "        missing, 1 nothing saved or something is missing.\n"
        "\n"
        "live    Works with the OBS Studio that is running, through its WebSocket\n"
        "        server (OBS Studio 28 or later). \"status\" says whether it runs,\n"
        "        which collection it has open and whether it streams or records.\n"
        "        \"check\" prints the report of the paths OBS Studio holds now (exit\n"
        "        status 0 nothing missing, 1 something missing). \"relink\" searches\n"
        "        the FOLDERs as \"relink\" does and gives the running OBS Studio the\n"
        "        found paths at once, then reads them back (exit status 0 nothing\n"
        "        missing any more, 1 something still is); while OBS Studio streams or\n"
        "        records it refuses unless --yes-while-live is given. Nothing is\n"
        "        saved and OBS Studio's settings are never written.\n"
        "        CONNECTION: by default 127.0.0.1 with the port and password of your\n"
        "        OBS Studio's own WebSocket settings. --port PORT and --host HOST\n"
        "        choose another server; --password-file FILE reads the password from\n"
        "        the first line of FILE (it is never taken on the command line).\n"
        "        Exit status 2: no connection to OBS Studio.\n"
        "\n"
        "Exit status 2: the file cannot be read, is not a scene collection, or the\n"
        "command line is wrong.\n");
}

} // namespace tessary::cli
