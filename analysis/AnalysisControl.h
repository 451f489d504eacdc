// How a long analysis reports progress and learns that it should stop. The
// work runs off the user-interface thread; both hooks are called there.
#pragma once

#include "analysis/KeptInPlace.h"
#include "platform/PathChecks.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessary {

struct AnalysisControl
{
    // Distinct paths checked on disk so far and in all; called as their
    // answers come.
    std::function<void(int done, int total)> progress;
    // True when the caller no longer wants the result.
    std::function<bool()> cancelRequested;
    // The loaded file's folder: a "./" path names a file inside it. Empty:
    // such paths are taken as they stand.
    QString collectionFolder;
    // What stays where it is; nullopt: this host's home folders and OBS
    // Studio installations.
    std::optional<KeepRules> keepRules;
    // How the paths are checked on disk: the pool's width and time limit,
    // and the check itself (empty: the real disk).
    platform::PathCheckSettings pathChecks;
    platform::PresenceCheck presence;

    bool cancelled() const { return cancelRequested && cancelRequested(); }
    void report(int done, int total) const
    {
        if (progress)
            progress(done, total);
    }
};

} // namespace tessary
