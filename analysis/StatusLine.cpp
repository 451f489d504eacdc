#include "analysis/StatusLine.h"

#include "analysis/CollectionAnalysis.h"

namespace tessary {

StatusLine statusLineFor(const AnalysisOutcome &outcome)
{
    if (!outcome.failure.isEmpty())
        return {outcome.failure, StatusLine::Tone::Red, false};
    if (outcome.cancelled) // the rows are gone, so nothing was verified
        return {QStringLiteral("Analysis cancelled"), StatusLine::Tone::White, false};
    const int errors = outcome.catalogue.ErrorCount();
    if (errors == 0)
        return {QStringLiteral("All media files verified"), StatusLine::Tone::White, false};
    const QString text = QString::number(errors) + (errors == 1 ? QStringLiteral(" error found")
                                                                : QStringLiteral(" errors found"));
    return {text, StatusLine::Tone::Red, true};
}

} // namespace tessary
