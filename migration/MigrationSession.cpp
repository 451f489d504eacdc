#include "migration/MigrationSession.h"

namespace tessary {

bool MigrationSession::startAttempt(const HeldText &JSONfile)
{
    if (m_attemptRunning)
        return false;
    m_memoReserve = JSONfile;
    m_inMigrationState = true;
    m_attemptRunning = true;
    return true;
}

void MigrationSession::attemptEnded(std::optional<StripColour> colour)
{
    m_attemptRunning = false;
    if (colour)
        m_colour = *colour;
}

std::optional<HeldText> MigrationSession::Button4Click()
{
    if (m_attemptRunning)
        return std::nullopt;
    m_inMigrationState = false;
    m_colour = StripColour::Grey;
    return m_memoReserve;
}

} // namespace tessary
