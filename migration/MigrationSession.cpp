/*
 * Keeps the running attempt apart from the migration state: ending an attempt leaves the state on,
 * another may start within it, and close() ends it.
 */
#include "migration/MigrationSession.h"

namespace tessary {

bool MigrationSession::startAttempt()
{
    if (m_attemptRunning)
        return false;
    m_inMigrationState = true;
    m_attemptRunning = true;
    return true;
}

void MigrationSession::attemptEnded(MigrationResult result)
{
    m_attemptRunning = false;
    if (result != MigrationResult::Refused)
        m_shown = result;
}

bool MigrationSession::close()
{
    if (m_attemptRunning)
        return false;
    m_inMigrationState = false;
    m_shown.reset();
    return true;
}

} // namespace tessary
