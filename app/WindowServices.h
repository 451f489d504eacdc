// What the main window takes from outside: the questions to the user, the
// system's opener, the host's paths and the clock. Tests give stand-ins; the
// program leaves every member empty and gets the real ones.
#pragma once

#include "app/SystemShell.h"
#include "app/UserDialogs.h"
#include "core/HostPaths.h"
#include "live/ObsConnection.h"
#include "migration/MigrationLog.h"

#include <chrono>
#include <memory>
#include <optional>

namespace tessary {

struct WindowServices
{
    std::unique_ptr<UserDialogs> dialogs; // the real dialogs when null
    std::unique_ptr<SystemShell> shell;   // the system's opener when null
    std::optional<HostPaths> paths;       // the host's own when empty
    // The migration's clock, the system's when null; it outlives the window.
    const platform::Clock *clock = nullptr;
    // Where the running OBS Studio is asked; empty: its own settings in the
    // configuration folders of paths' collection folders.
    std::optional<QVector<ObsEndpoint>> obsEndpoints;
    // How long OBS Studio may take to answer, each request.
    std::chrono::milliseconds obsTimeLimit{5000};
};

} // namespace tessary
