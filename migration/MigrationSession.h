// The log tab's state between migration attempts: the migration state that
// every attempt leaves the window in, the copy of the held text that "Close"
// puts back (MemoReserve), and the colour of the strip.
#pragma once

#include "analysis/HeldText.h"
#include "migration/MigrationCommand.h"

#include <optional>

namespace tessary {

class MigrationSession
{
public:
    // An attempt starts: the window enters the migration state and the text
    // is kept for "Close". False (and nothing changes) while one runs.
    bool startAttempt(const HeldText &JSONfile);

    // The attempt has ended; its outcome sets the strip's colour.
    void attemptEnded(std::optional<StripColour> colour);

    // "Close": leaves the migration state and turns the strip grey. Gives
    // the text to put back, only when an attempt stored one, so a "Close"
    // before any attempt never empties the held text. Refused (nullopt and
    // no change) while an attempt runs.
    std::optional<HeldText> Button4Click();

    bool inMigrationState() const { return m_inMigrationState; }
    bool attemptRunning() const { return m_attemptRunning; }
    StripColour colour() const { return m_colour; }
    const std::optional<HeldText> &MemoReserve() const { return m_memoReserve; }

private:
    std::optional<HeldText> m_memoReserve;
    bool m_inMigrationState = false;
    bool m_attemptRunning = false;
    StripColour m_colour = StripColour::Grey;
};

} // namespace tessary
