// What the status line under the header says after an analysis.
#pragma once

#include <QString>

namespace tessary {

struct AnalysisOutcome;

struct StatusLine
{
    enum class Tone
    {
        White,
        Red
    };

    QString text;
    Tone tone = Tone::White;
    bool blinking = false; // toggles every 500 ms while items are missing
};

// "All media files verified" in white; "1 error found" / "N errors found" in
// red, blinking; a collection that could not be analysed says why, in red;
// a cancelled analysis says so, in white.
StatusLine statusLineFor(const AnalysisOutcome &outcome);

} // namespace tessary
