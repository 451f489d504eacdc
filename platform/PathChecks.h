// The existence checks of many paths at once, on a bounded pool of threads.
// A network share answers each call slowly, and a share that has gone away
// may not answer at all: the checks run side by side, and a check that does
// not answer in time is given up and reported as such, so the caller never
// waits on one path longer than the time limit.
#pragma once

#include "platform/FileSystem.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One look at the disk for one path; presenceOf() on the real disk.
using PresenceCheck = std::function<Presence(const std::u16string &path)>;

struct PathCheckSettings
{
    // Checks that run at once. A share answers many calls side by side, and
    // a thread that waits on the network costs no processor time.
    int workers = 32;
    // A check that has not answered by then is given up.
    std::chrono::milliseconds timeLimit{5000};
};

struct PathAnswer
{
    Presence presence = Presence::Missing;
    bool answered = true; // false: no answer within the time limit (Missing)

    bool operator==(const PathAnswer &o) const
    {
        return presence == o.presence && answered == o.answered;
    }
};

struct PathCheckHooks
{
    // Called on the calling thread with the number of paths settled so far.
    std::function<void(std::size_t settled)> progress;
    // Polled on the calling thread; true stops the checks at once.
    std::function<bool()> stopRequested;
};

struct PathCheckResult
{
    std::vector<PathAnswer> answers; // one per path, in the paths' order
    bool stopped = false;            // stopRequested said so; answers are incomplete
};

// Checks each path once with check. A check still running at the time limit
// is abandoned: its thread finishes on its own, detached, and a new one takes
// its place. Once as many checks hang as the pool has workers, the paths
// not yet begun are reported unanswered without being tried: the share
// behind them has stopped answering. check must stay callable after this
// returns, for the abandoned threads.
PathCheckResult checkPaths(const std::vector<std::u16string> &paths, const PresenceCheck &check,
                           const PathCheckSettings &settings = {},
                           const PathCheckHooks &hooks = {});

// check, each call first waiting delay: a slow network share, for tests and
// benchmarks.
PresenceCheck withLatency(PresenceCheck check, std::chrono::microseconds delay);

} // namespace platform
