// The log tab's state between migration attempts: the migration state that
// every attempt leaves the window in until "Close", and the result the
// log's strip shows.
#pragma once

#include "migration/MigrationCommand.h"

#include <optional>

namespace tessary {

class MigrationSession
{
public:
    // An attempt starts: the window enters the migration state. False (and
    // nothing changes) while one runs.
    bool startAttempt();

    // The attempt has ended. A refusal leaves the strip as it was.
    void attemptEnded(MigrationResult result);

    // "Close": leaves the migration state and clears the strip. Refused
    // (false, no change) while an attempt runs.
    bool close();

    bool inMigrationState() const { return m_inMigrationState; }
    bool attemptRunning() const { return m_attemptRunning; }
    // The last saved, failed or stopped attempt since the state began.
    std::optional<MigrationResult> shownResult() const { return m_shown; }

private:
    std::optional<MigrationResult> m_shown;
    bool m_inMigrationState = false;
    bool m_attemptRunning = false;
};

} // namespace tessary
