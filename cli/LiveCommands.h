// The live commands: the running OBS Studio's status, the check of what it
// holds now, and relinking its missing items without a restart.
#pragma once

#include "cli/Commands.h"
#include "live/ObsConnection.h"

#include <chrono>

namespace tessary::cli {

enum LiveExitStatus
{
    NoConnection = 2, // OBS Studio could not be reached, or the password file read
};

// Where the live commands connect: the host and port typed, else the first
// OBS Studio configuration of this user that names its server; the
// password from --password-file, else from that configuration. problem is
// set when the password file cannot be read.
struct LiveTarget
{
    ObsEndpoint endpoint;
    QString problem;
};
LiveTarget liveTargetFor(const CommandLine &commandLine);

// timeLimit: for connecting and for each request.
CommandResult runLive(const CommandLine &commandLine, const OutputSink &out,
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

} // namespace tessary::cli
