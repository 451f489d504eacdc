// The OBS Studio tests run in a network namespace of their own with only the
// loopback interface up. obs-websocket listens on every interface and has no
// setting to bind to loopback alone; inside the namespace nothing outside the
// test can reach it, nothing it starts can reach out, and two test programs
// running at once each have their own port 4455.
//
// The whole test program moves into the namespace once, at start, by
// re-executing itself under unshare: its own websocket client, the
// tessary-cli processes it starts and OBS Studio then share that namespace's
// loopback, and OBS needs no namespace of its own.
#pragma once

#include <QString>

namespace tessary::test {

// Re-executes this program inside a new network namespace with loopback up,
// unless it already runs in one or the machine cannot make one. Returns
// only when it did not re-execute. Call it first in main, with main's
// arguments.
void enterPrivateNetwork(int argc, char **argv);

// True in the program that enterPrivateNetwork started.
bool inPrivateNetwork();

// Why the OBS Studio tests cannot run here: the machine's own words for why
// no network namespace could be made. Empty when one can (or this program
// already runs in one).
QString privateNetworkUnavailableReason();

} // namespace tessary::test
