/*
 * Counts missing rows by walking the source list afresh on each call, and replaces the whole
 * catalogue after a new analysis.
 */
#include "analysis/Catalogue.h"

#include <algorithm>

namespace tessary {

int Catalogue::ErrorCount() const
{
    return int(std::count_if(SourceList.begin(), SourceList.end(),
                             [](const TSource &row) { return !row.Valid; }));
}

int Catalogue::BlockingErrorCount() const
{
    return int(std::count_if(SourceList.begin(), SourceList.end(), [](const TSource &row) {
        return !row.Valid && row.BlocksWhenMissing;
    }));
}

void Catalogue::adoptAnalysis(Catalogue fresh)
{
    // Saved first: the assignment below overwrites every member, the selection included.
    QString selected = std::move(SelectedItemPath);
    *this = std::move(fresh);
    SelectedItemPath = std::move(selected);
}

} // namespace tessary
