// Running a command of the command-line companion. The report and the
// migration log go out line by line as they are made.
#pragma once

#include "cli/CommandLine.h"
#include "platform/StopRequests.h"
#include "relink/MissingFileSearch.h"
#include "relink/Relinking.h"

#include <QString>
#include <functional>

namespace tessary::cli {

enum ExitStatus
{
    AllItemsPresent = 0, // report
    ItemsMissing = 1,    // report
    Migrated = 0,        // migrate: the new collection was saved
    NotMigrated = 1,     // migrate: refused or failed, nothing saved
    Failure = 2,         // unreadable file, not a collection, or a wrong command line
};

struct CommandResult
{
    int exitStatus = Failure;
    QString standardOutput;
    QString standardError;
    QString savedFile; // the new collection, when one was saved
};

// Receives text for standard output at once, while a command still runs.
using OutputSink = std::function<void(const QString &text)>;

// Opens the collection as the window does (same decoding, same analysis,
// same file tests on this host) and writes the report to out, one
// "\n"-ended line per report line, as it is made.
CommandResult runReport(const QString &file, const OutputSink &out);

// Opens the collection as runReport does and migrates it into targetFolder
// as the window's migration command does, both confirmations answered yes.
// Each log line goes to out as it is written; the new collection is saved in
// the user's scene collection folder.
// pack: the migration into a bundle folder that can be moved; unpack: a
// bundle's collection with this computer's paths, saved beside the user's
// collections. A bundle name ending in ".zip" is one file: pack writes it,
// unpack extracts it into mediaFolder (empty: a new folder beside it) first.
// stops (optional): a stop request (Ctrl+C, SIGTERM) acts as the window's
// Stop while the copies run: nothing is saved.
CommandResult runPack(const QString &file, const QString &bundleFolder, const OutputSink &out,
                      platform::StopRequests *stops = nullptr);
CommandResult runUnpack(const QString &file, const QString &mediaFolder, const OutputSink &out);

CommandResult runMigrate(const QString &file, const QString &targetFolder, const OutputSink &out,
                         platform::StopRequests *stops = nullptr);

// Opens the collection as runReport does, searches folders for its missing
// items, prints one line per missing item and saves a relinked collection
// in the user's scene collection folder when any item was found.
CommandResult runRelink(const CommandLine &commandLine, const OutputSink &out);

// Searches the command line's folders for the catalogue's missing items and
// prints one line per item (found, several candidates, not found; unreadable
// or missing folders to standard error). The choices the search made itself.
RelinkChoices searchForMissing(const Catalogue &catalogue, const CommandLine &commandLine,
                               const OutputSink &out, CommandResult &result);

CommandResult runCommand(const CommandLine &commandLine, const OutputSink &out,
                         platform::StopRequests *stops = nullptr);

} // namespace tessary::cli
