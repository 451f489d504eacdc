// The companion's command line: what each accepted line asks for, and why
// each refused one is refused.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

using tessary::cli::CommandLine;
using tessary::cli::parseCommandLine;
using Action = CommandLine::Action;

namespace {

// Brackets keep the borders between arguments visible: migrate, an empty text and target give
// [migrate] [] [target], where a plain join would hide the empty one. No arguments and a single
// empty one both give [].
std::string shown(const QStringList &arguments)
{
    return ("[" + arguments.join(QStringLiteral("] [")) + "]").toStdString();
}

// Only the parsing is tested, so the named files need not exist. Each row also states the fields
// that its command leaves unused; they must come out empty or false.
TEST(CommandLine, AcceptedLinesGiveTheirCommandAndOperands)
{
    const struct
    {
        QStringList arguments;
        // For live the second word picks the action, so status, check and relink each have their
        // own.
        Action action;
        // A single - counts as a name, not as an option, and after -- so does -odd.json. Empty for
        // live and for help: migrate a --help --more drops the a and does not complain about
        // --more.
        QString file;
        // Also carries the bundle of pack and the optional media folder of unpack; empty when
        // unpack gets one operand.
        QString targetFolder;
        // In the order given, with the options taken out from between: a --first b --first gives a
        // and b. In the last live relink row, -- makes --b a folder.
        QStringList searchFolders;
        bool first;
    } cases[] = {
        {{"report", "show.json"}, Action::Report, "show.json", {}, {}, false},
        {{"report", "-"}, Action::Report, "-", {}, {}, false},
        {{"report", "--", "-odd.json"}, Action::Report, "-odd.json", {}, {}, false},
        {{"migrate", "show.json", "new media"},
         Action::Migrate,
         "show.json",
         "new media",
         {},
         false},
        {{"pack", "Bühne.json", "Bühne.zip"}, Action::Pack, "Bühne.json", "Bühne.zip", {}, false},
        {{"unpack", "bundle/Show.json"}, Action::Unpack, "bundle/Show.json", {}, {}, false},
        {{"unpack", "Show.zip", "media"}, Action::Unpack, "Show.zip", "media", {}, false},
        {{"relink", "show.json", "a"}, Action::Relink, "show.json", {}, {"a"}, false},
        {{"relink", "--first", "show.json", "a", "b"},
         Action::Relink,
         "show.json",
         {},
         {"a", "b"},
         true},
        {{"relink", "show.json", "a", "--first", "b", "--first"},
         Action::Relink,
         "show.json",
         {},
         {"a", "b"},
         true},
        {{"relink", "C:\\Show\\show.json", "D:\\"},
         Action::Relink,
         "C:\\Show\\show.json",
         {},
         {"D:\\"},
         false},
        {{"live", "status"}, Action::LiveStatus, {}, {}, {}, false},
        {{"live", "check"}, Action::LiveCheck, {}, {}, {}, false},
        {{"live", "relink", "a", "b"}, Action::LiveRelink, {}, {}, {"a", "b"}, false},
        {{"live", "relink", "a", "--first"}, Action::LiveRelink, {}, {}, {"a"}, true},
        {{"live", "relink", "-", "--", "--b"}, Action::LiveRelink, {}, {}, {"-", "--b"}, false},
        // Help wins wherever it stands before "--", even where a value
        // or a file name would be.
        {{"--help"}, Action::Help, {}, {}, {}, false},
        {{"-h", "frobnicate"}, Action::Help, {}, {}, {}, false},
        {{"report", "-h"}, Action::Help, {}, {}, {}, false},
        {{"migrate", "a", "--help", "--more"}, Action::Help, {}, {}, {}, false},
        {{"live", "status", "--host", "-h"}, Action::Help, {}, {}, {}, false},
        {{"live", "-h"}, Action::Help, {}, {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << line.problem.toStdString();
        EXPECT_EQ(line.file, c.file);
        // A row's {} is a null QString, which compares equal to an empty one, so the two are not
        // told apart.
        EXPECT_EQ(line.targetFolder, c.targetFolder);
        EXPECT_EQ(line.searchFolders, c.searchFolders);
        EXPECT_EQ(line.takeFirstOfTies, c.first);
        EXPECT_TRUE(line.problem.isEmpty());
    }
}

TEST(CommandLine, LiveConnectionOptionsTakeTheirValues)
{
    const struct
    {
        QStringList arguments;
        // Empty stands for not given; --host with an empty value is accepted and gives the same
        // result.
        QString host;
        // 0 stands for not given, which is unambiguous because 0 is refused as a value. The last
        // of several wins: 4460 and then 4461 gives 4461.
        quint16 port;
        // The word after the option is its value even if it looks like an option, so
        // --password-file --first yields the name --first. A request for help is different: live
        // status --host -h gives Help in the table above.
        QString passwordFile;
        bool yesWhileLive;
    } cases[] = {
        {{"live", "status"}, {}, 0, {}, false},
        {{"live", "check", "--host", "192.168.1.20", "--port", "4460"},
         "192.168.1.20",
         4460,
         {},
         false},
        {{"live", "status", "--port", "1"}, {}, 1, {}, false},
        {{"live", "status", "--port", "65535"}, {}, 65535, {}, false},
        {{"live", "status", "--port=4470"}, {}, 4470, {}, false},
        {{"live", "status", "--port", "4460", "--port", "4461"}, {}, 4461, {}, false},
        {{"live", "status", "--host", "", "--password-file", "--first"}, {}, 0, "--first", false},
        {{"live", "relink", "--yes-while-live", "--password-file", "p.txt", "a"},
         {},
         0,
         "p.txt",
         true},
        // Accepted, and without effect, outside live relink.
        {{"live", "check", "--yes-while-live", "--first"}, {}, 0, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_NE(line.action, Action::UsageError) << line.problem.toStdString();
        EXPECT_EQ(line.host, c.host);
        EXPECT_EQ(line.port, c.port);
        EXPECT_EQ(line.passwordFile, c.passwordFile);
        EXPECT_EQ(line.yesWhileLive, c.yesWhileLive);
    }
}

TEST(CommandLine, RefusedLinesSayWhy)
{
    // Each --port value is checked, though the last one would count: --port 0 --port 4455 is
    // refused for the 0. 65536 is one more than quint16 holds; cut down to 16 bits it would become
    // 0 and look like no port given. A missing value and an empty one differ: --port at the end
    // needs a value, --port= needs a number.
    const struct
    {
        // The command has to come first and in lower case, and live needs its second word before
        // its options: live --port 4455 status is refused for --port. After -- an option's name is
        // an ordinary operand, so live status -- --port is refused as a folder.
        QStringList arguments;
        // The start of the message, which may go on after it. The counts leave out the command
        // word: report a.json b.json has 2 arguments. An option that belongs to another command
        // gives "does not take", a misspelt one such as --frist "unknown option", and for --host=x
        // the message names the option without its value.
        const char *problem;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate", "show.json"}, "unknown command \"frobnicate\""},
        {{"--first", "relink", "show.json", "a"}, "unknown command \"--first\""},
        {{"Report", "show.json"}, "unknown command \"Report\""},
        {{"report"}, "report needs the collection file"},
        {{"report", "a.json", "b.json"}, "report takes 1 argument, not 2"},
        {{"report", ""}, "report: the collection file is empty"},
        {{"migrate", "show.json"}, "migrate needs the collection file and the target folder"},
        {{"migrate", "show.json", "target", "more"}, "migrate takes 2 arguments, not 3"},
        {{"migrate", "", "target"}, "migrate: the collection file is empty"},
        {{"migrate", "show.json", ""}, "migrate: the target folder is empty"},
        {{"pack", "show.json"}, "pack needs the collection file and the bundle folder"},
        {{"pack", "show.json", ""}, "pack: the bundle folder is empty"},
        {{"unpack"}, "unpack needs the packed collection file or .zip file"},
        {{"unpack", "a.zip", "m", "n"}, "unpack needs the packed collection file or .zip file"},
        {{"unpack", "a.zip", ""}, "unpack: an argument is empty"},
        {{"relink", "show.json"}, "relink needs the collection file and at least one folder"},
        {{"relink", "--first", "show.json"},
         "relink needs the collection file and at least one folder"},
        {{"relink", "show.json", "a", ""}, "relink: an argument is empty"},
        {{"live"}, "live needs status, check or relink"},
        {{"live", "restart"}, "unknown live command \"restart\""},
        {{"live", "--port", "4455", "status"}, "unknown live command \"--port\""},
        {{"live", "relink"}, "live relink needs at least one folder"},
        {{"live", "relink", "--first"}, "live relink needs at least one folder"},
        {{"live", "check", "/x"}, "live check takes no folder"},
        {{"live", "status", "--", "--port"}, "live status takes no folder"},
        {{"live", "relink", "a", ""}, "live: an argument is empty"},
        {{"live", "status", "--password", "x"}, "live: unknown option \"--password\""},
        {{"live", "status", "-x"}, "live: unknown option \"-x\""},
        {{"live", "status", "--port"}, "--port needs a value"},
        {{"live", "status", "--host"}, "--host needs a value"},
        {{"live", "relink", "a", "--password-file"}, "--password-file needs a value"},
        {{"live", "check", "--port", "0"}, "--port needs a number from 1 to 65535"},
        {{"live", "check", "--port", "65536"}, "--port needs a number from 1 to 65535"},
        {{"live", "check", "--port", "-1"}, "--port needs a number from 1 to 65535"},
        {{"live", "check", "--port", "http"}, "--port needs a number from 1 to 65535"},
        {{"live", "check", "--port", "0", "--port", "4455"},
         "--port needs a number from 1 to 65535"},
        {{"live", "relink", "--first=yes", "a"}, "live: --first takes no value"},
        {{"live", "status", "--port=4455", "--host"}, "--host needs a value"},
        {{"live", "status", "--port="}, "--port needs a number from 1 to 65535"},
        // Options belong to the commands that take them.
        {{"report", "--first", "show.json"}, "report does not take --first"},
        {{"report", "show.json", "--yes-while-live"}, "report does not take --yes-while-live"},
        {{"migrate", "show.json", "target", "--port", "4455"}, "migrate does not take --port"},
        {{"pack", "--host=x", "show.json", "bundle"}, "pack does not take --host"},
        {{"unpack", "a.zip", "--first"}, "unpack does not take --first"},
        {{"relink", "--password-file", "p", "show.json", "a"},
         "relink does not take --password-file"},
        {{"relink", "--frist", "show.json", "a"}, "relink: unknown option \"--frist\""},
        {{"report", "--verbose", "show.json"}, "report: unknown option \"--verbose\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::UsageError);
        EXPECT_TRUE(line.problem.startsWith(QString::fromUtf8(c.problem)))
            << line.problem.toStdString();
    }
}

} // namespace
