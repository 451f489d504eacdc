// Running a command of the command-line companion, with its output held as
// texts so that main only writes them out.
#pragma once

#include "cli/CommandLine.h"

#include <QString>

namespace tessary::cli {

enum ExitStatus
{
    AllItemsPresent = 0,
    ItemsMissing = 1,
    Failure = 2, // unreadable file, not a collection, or a wrong command line
};

struct CommandResult
{
    int exitStatus = Failure;
    QString standardOutput;
    QString standardError;
};

// Opens the collection as the window does (same decoding, same analysis,
// same file tests on this host) and gives the report, one "\n"-ended line
// per report line.
CommandResult runReport(const QString &file);

CommandResult runCommand(const CommandLine &commandLine);

} // namespace tessary::cli
