/*
 * Turns the outcome of an analysis into one text and one verdict, testing the failure first, then
 * the cancel, and only then the error count.
 */
#include "analysis/StatusLine.h"

#include "analysis/CollectionAnalysis.h"

namespace tessary {

StatusLine statusLineFor(const AnalysisOutcome &outcome)
{
    using Verdict = StatusLine::Verdict;
    if (!outcome.failure.isEmpty())
        return {outcome.failure, Verdict::NotAnalysed};
    if (outcome.cancelled) // the rows are gone, so nothing was verified
        return {QStringLiteral("Analysis cancelled"), Verdict::Cancelled};
    const int errors = outcome.catalogue.ErrorCount();
    if (errors == 0)
        return {QStringLiteral("All media files verified"), Verdict::Verified};
    // A count of 1 gives "1 error found" and 2 gives "2 errors found"; zero has already returned
    // above.
    const QString text = QString::number(errors) + (errors == 1 ? QStringLiteral(" error found")
                                                                : QStringLiteral(" errors found"));
    return {text, Verdict::ItemsMissing};
}

} // namespace tessary
