/*
 * Turns the program's arguments, without the program's own name, into one CommandLine value that
 * says what to do and with which files, folders and options. parseCommandLine() settles help
 * first, then picks a parser by the first argument. That parser hands the remaining arguments to
 * CommandArguments, a wrapper round QCommandLineParser, checks the operands and fills in the
 * result. A refusal is a value too: its action is UsageError and its problem text says why, so
 * nothing is printed here and no file is touched.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <initializer_list>
#include <utility>

namespace tessary::cli {

namespace {

// Fields not set here keep the defaults of CommandLine; the parsers below fill in the rest.
CommandLine commandLine(CommandLine::Action action, const QString &file = {})
{
    CommandLine result;
    result.action = action;
    result.file = file;
    return result;
}

// The file stays empty in a refusal, even when one was given: only the problem text tells what was
// wrong.
CommandLine usageError(const QString &problem)
{
    CommandLine result = commandLine(CommandLine::Action::UsageError);
    result.problem = problem;
    return result;
}

// "-h" or "--help" anywhere before the end of the options asks for the
// usage, whatever else the line holds.
bool asksForHelp(const QStringList &arguments)
{
    // Whole arguments are compared before any option is parsed, so an option's value counts as
    // well: "live status --host -h" asks for help.
    for (const QString &a : arguments) {
        // In "report -- -h" the "-h" is an operand, the name of the file, and must not turn into a
        // request for help.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return true;
    }
    return false;
}

// Every option of the program; each command takes some of them.
struct OptionShape
{
    const char *name;      // without its "--"
    const char *valueName; // nullptr: a switch
};

constexpr OptionShape kFirst{"first", nullptr};
constexpr OptionShape kYesWhileLive{"yes-while-live", nullptr};
constexpr OptionShape kPort{"port", "PORT"};
constexpr OptionShape kHost{"host", "HOST"};
constexpr OptionShape kPasswordFile{"password-file", "FILE"};
// Read only to word a refusal: an option listed here belongs to some command, one that is not is
// unknown to the program. A new option has to be added here too, or a command that does not take
// it calls it unknown.
constexpr OptionShape kAllOptions[] = {kFirst, kYesWhileLive, kPort, kHost, kPasswordFile};

// The options and operands after a command's name, read by the rules of
// QCommandLineParser as the window program reads its own: options anywhere,
// "--name=value" or "--name value", "--" ends the options.
class CommandArguments
{
public:
    // Registers only the options this command takes; the parser then refuses the others by itself,
    // and whyRefused() finds the words for it.
    CommandArguments(QString command, std::initializer_list<OptionShape> options)
        : m_command(std::move(command))
    {
        for (const OptionShape &o : options) {
            if (!o.valueName)
                m_switches << QString::fromLatin1(o.name);
            // A value name is what makes QCommandLineOption expect a value; without one the option
            // is a switch. The empty argument between is the description, which is not needed
            // because the help comes from usageText().
            m_parser.addOption(o.valueName ? QCommandLineOption(QString::fromLatin1(o.name), {},
                                                                QString::fromLatin1(o.valueName))
                                           : QCommandLineOption(QString::fromLatin1(o.name)));
        }
    }

    // false with problem() set when an option is not the command's or lacks
    // its value.
    bool parse(const QStringList &arguments)
    {
        // QCommandLineParser skips the first argument as the program's name.
        if (m_parser.parse(QStringList{QString()} + arguments))
            return true;
        // parse() only reports a failure, where process() would print a message and end the
        // program. The reason is worked out at once, while the parser still holds the state of
        // this failed run.
        m_problem = whyRefused(arguments);
        return false;
    }

    // Empty until parse() has returned false.
    const QString &problem() const { return m_problem; }
    // This and the readers below need parse() to have run first. The operands keep their order,
    // with the options between them taken out and everything after "--" included.
    QStringList operands() const { return m_parser.positionalArguments(); }
    bool isSet(const OptionShape &option) const
    {
        return m_parser.isSet(QString::fromLatin1(option.name));
    }
    // One entry for each time the option was given, in that order, so that a caller can check them
    // all and not just the last.
    QStringList values(const OptionShape &option) const
    {
        return m_parser.values(QString::fromLatin1(option.name));
    }
    // The last one given; empty when none was.
    QString value(const OptionShape &option) const
    {
        return m_parser.value(QString::fromLatin1(option.name));
    }

private:
    // Goes from the most exact reason to the least: an unknown option, a switch with a value, an
    // option without its value, and last the parser's own words. Meant only for arguments that
    // parse() has just refused; the later tests rely on the earlier causes being ruled out.
    QString whyRefused(const QStringList &arguments) const
    {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &name = unknown.first();
            // "report --port 5" ends here: "port" was not registered for report but is in the
            // table, so the text is "report does not take --port".
            for (const OptionShape &o : kAllOptions) {
                if (name == QLatin1String(o.name))
                    return QStringLiteral("%1 does not take --%2").arg(m_command, name);
            }
            // The parser names unknown options without their dashes, so they are put back: "x"
            // becomes "-x" and "colour" becomes "--colour".
            const QString dashed =
                (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            return QStringLiteral("%1: unknown option \"%2\"").arg(m_command, dashed);
        }
        // Otherwise a switch was given a value, or the last argument is an
        // option without its value.
        for (const QString &a : arguments) {
            // What follows is an operand even if it looks like "--first=yes", so it cannot be the
            // cause.
            if (a == QLatin1String("--"))
                break;
            // For "--first=yes" the sign is at 7: the five characters from 2 on give "first", a
            // known switch, and the text names "--first". A position above 2 means that there is
            // at least one character of a name.
            const qsizetype equals = a.indexOf(u'=');
            if (a.startsWith(QLatin1String("--")) && equals > 2 &&
                m_switches.contains(a.mid(2, equals - 2)))
                return QStringLiteral("%1: %2 takes no value").arg(m_command, a.left(equals));
        }
        // For "live status --port" nothing is left to be the value, which gives "--port needs a
        // value".
        if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1String("--")))
            return QStringLiteral("%1 needs a value").arg(arguments.last());
        return m_command + QStringLiteral(": ") + m_parser.errorText();
    }

    QString m_command;
    // Names without dashes, kept because whyRefused() has to tell switches from options with a
    // value.
    QStringList m_switches;
    QCommandLineParser m_parser;
    QString m_problem;
};

// The commands that take a fixed number of operands and no option.
struct CommandShape
{
    const char *name;
    CommandLine::Action action;
    QStringList operands; // their names, as the problem texts spell them
};

// The number of names is also the number of operands required. parseFixed() stores the first as
// the file and the second as the target folder; a third would be checked but not stored.
const CommandShape kCommands[] = {
    {"report", CommandLine::Action::Report, {QStringLiteral("the collection file")}},
    {"migrate",
     CommandLine::Action::Migrate,
     {QStringLiteral("the collection file"), QStringLiteral("the target folder")}},
    {"pack",
     CommandLine::Action::Pack,
     {QStringLiteral("the collection file"), QStringLiteral("the bundle folder")}},
};

CommandLine parseFixed(const CommandShape &shape, const QStringList &arguments)
{
    const QString command = QString::fromLatin1(shape.name);
    // With no option registered, every option is refused, those of other commands included.
    CommandArguments parsed(command, {});
    if (!parsed.parse(arguments))
        return usageError(parsed.problem());
    const QStringList operands = parsed.operands();
    const qsizetype wanted = shape.operands.size();
    // Names all the operands, not just the absent one: "migrate a.json" gives "migrate needs the
    // collection file and the target folder".
    if (operands.size() < wanted)
        return usageError(QStringLiteral("%1 needs %2").arg(command, shape.operands.join(" and ")));
    if (operands.size() > wanted)
        return usageError(
            QStringLiteral("%1 takes %2 %3, not %4")
                .arg(command)
                .arg(wanted)
                .arg(wanted == 1 ? QStringLiteral("argument") : QStringLiteral("arguments"))
                .arg(operands.size()));
    // An empty argument, such as a quoted shell variable that is not set, still counts as an
    // operand and so passes the checks above.
    for (qsizetype i = 0; i < wanted; ++i) {
        if (operands[i].isEmpty())
            return usageError(QStringLiteral("%1: %2 is empty").arg(command, shape.operands[i]));
    }
    // Reading the first operand relies on every row of kCommands naming at least one.
    CommandLine result = commandLine(shape.action, operands[0]);
    if (wanted > 1)
        result.targetFolder = operands[1];
    return result;
}

// Operands go by position and --first may stand anywhere: "relink a.json d1 --first d2" gives the
// file a.json and the folders d1 and d2.
CommandLine parseRelink(const QStringList &arguments)
{
    CommandArguments parsed(QStringLiteral("relink"), {kFirst});
    if (!parsed.parse(arguments))
        return usageError(parsed.problem());
    const QStringList operands = parsed.operands();
    if (operands.size() < 2)
        return usageError(
            QStringLiteral("relink needs the collection file and at least one folder"));
    // A null QString equals an empty one, so this finds any empty operand.
    if (operands.contains(QString()))
        return usageError(QStringLiteral("relink: an argument is empty"));
    CommandLine result = commandLine(CommandLine::Action::Relink, operands[0]);
    result.searchFolders = operands.mid(1);
    result.takeFirstOfTies = parsed.isSet(kFirst);
    return result;
}

// The packed collection file or .zip file, and for a .zip file the folder
// its media go to.
CommandLine parseUnpack(const QStringList &arguments)
{
    // The file's ending is not looked at here, so a second operand is accepted whether or not the
    // first is a .zip file.
    CommandArguments parsed(QStringLiteral("unpack"), {});
    if (!parsed.parse(arguments))
        return usageError(parsed.problem());
    const QStringList operands = parsed.operands();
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

// Every live command takes every live option; only relink makes use of
// --first and --yes-while-live.
CommandLine parseLive(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("live needs status, check or relink"));
    CommandLine result;
    const QString &sub = arguments.first();
    // The subcommand must come straight after "live": "live --port 4000 status" is refused as the
    // unknown live command "--port".
    if (sub == QLatin1String("status"))
        result.action = CommandLine::Action::LiveStatus;
    else if (sub == QLatin1String("check"))
        result.action = CommandLine::Action::LiveCheck;
    else if (sub == QLatin1String("relink"))
        result.action = CommandLine::Action::LiveRelink;
    else
        return usageError(QStringLiteral("unknown live command \"%1\"").arg(sub));

    CommandArguments parsed(QStringLiteral("live"),
                            {kFirst, kYesWhileLive, kPort, kHost, kPasswordFile});
    if (!parsed.parse(arguments.mid(1)))
        return usageError(parsed.problem());
    // Each --port is checked, the last one counts, as for --host and
    // --password-file.
    for (const QString &value : parsed.values(kPort)) {
        bool ok = false;
        // Read into a type wider than the port, so that 70000 is seen as too large; narrowed
        // straight to 16 bits it would become 4464.
        const uint port = value.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return usageError(QStringLiteral("--port needs a number from 1 to 65535"));
        // The range check makes the cast lossless. Each round overwrites the one before, and
        // without any --port the default of CommandLine stays.
        result.port = static_cast<quint16>(port);
    }
    // Both are empty when the option was not given; "--host=" reads the same, so the two cases
    // cannot be told apart later.
    result.host = parsed.value(kHost);
    result.passwordFile = parsed.value(kPasswordFile);
    result.yesWhileLive = parsed.isSet(kYesWhileLive);
    result.takeFirstOfTies = parsed.isSet(kFirst);

    const QStringList operands = parsed.operands();
    if (operands.contains(QString()))
        return usageError(QStringLiteral("live: an argument is empty"));
    // Unlike plain relink there is no collection file among the operands: each one is a folder to
    // search.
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

// The list must not hold the program's name, because its first entry is taken as the command.
CommandLine parseCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    // Comes before the choice of a command, so "--help" alone is not taken for an unknown command
    // and help is given even after a wrong one.
    if (asksForHelp(arguments))
        return commandLine(CommandLine::Action::Help);

    // The command is always the first argument: no option comes before it.
    const QString &command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("live"))
        return parseLive(rest);
    if (command == QLatin1String("relink"))
        return parseRelink(rest);
    if (command == QLatin1String("unpack"))
        return parseUnpack(rest);
    // Only commands with a fixed number of operands and no options are in the table; the others
    // were dealt with above. Names must match exactly, so "Report" is unknown.
    for (const CommandShape &shape : kCommands) {
        if (command == QLatin1String(shape.name))
            return parseFixed(shape, rest);
    }
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

// Written by hand, not built from the tables above: a change to a command, its operands or its
// options has to be made here as well.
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
