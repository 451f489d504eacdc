// What the status line under the header says after an analysis. The window
// decides how it looks from the verdict.
#pragma once

#include <QString>

namespace tessary {

struct AnalysisOutcome;

struct StatusLine
{
    enum class Verdict
    {
        Verified,     // every file and folder exists
        ItemsMissing, // some do not
        NotAnalysed,  // the text is no scene collection, or could not be read
        Cancelled,
    };

    QString text;
    Verdict verdict = Verdict::Verified;
};

// "All media files verified"; "1 error found" / "N errors found"; a
// collection that could not be analysed says why; a cancelled analysis says
// so.
StatusLine statusLineFor(const AnalysisOutcome &outcome);

} // namespace tessary
