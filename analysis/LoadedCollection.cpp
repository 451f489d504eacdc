/*
 * Holds the collection being worked on and moves it between states, announcing changes by signals.
 * An analysis starts with beginAnalysis() and ends in take() with a result or in
 * keepAfterUnreadable() without one; a migration runs from beginMigration() to endMigration(). The
 * rows' exclusion marks live in the catalogue, and canInclude() limits every way of clearing them.
 */
#include "analysis/LoadedCollection.h"

#include "analysis/RowMarks.h"
#include "core/PathParts.h"

namespace tessary {

LoadedCollection::LoadedCollection(QObject *parent) : QObject(parent) {}

void LoadedCollection::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool LoadedCollection::beginAnalysis()
{
    if (isBusy())
        return false;
    // Must be saved before the state changes; keepAfterUnreadable() returns to it, leaving the
    // earlier collection in place.
    m_beforeAnalysis = m_state;
    setState(State::Analysing);
    return true;
}

void LoadedCollection::keepAfterUnreadable(const QString &failure)
{
    m_readFailure = failure;
    setState(m_beforeAnalysis);
}

void LoadedCollection::take(const OpenedCollection &opened, bool relinked)
{
    m_readFailure.clear();
    // Relinked, taken from OBS Studio or saved again by it: the same
    // collection, and the user's marks stay on its rows.
    const bool sameCollection = m_state != State::Empty && opened.path == m_path;
    // Replaced only after sameCollection has compared the old path with the new one.
    m_path = opened.path;
    m_text = opened.JSONfile;
    replaceCatalogue(opened.analysis.catalogue, sameCollection);
    const bool ok = opened.analysis.ok();
    m_unsavedRelink = relinked && ok;
    // Set last, so whoever hears stateChanged finds the new path, text and catalogue.
    setState(ok ? State::Ready : State::Unusable);
}

void LoadedCollection::replaceCatalogue(Catalogue fresh, bool keepMarks)
{
    emit catalogueAboutToBeReplaced();
    // Marks are copied out before adoptAnalysis() replaces the rows they come from.
    const RowMarks marks = keepMarks ? RowMarks(m_catalogue) : RowMarks();
    m_catalogue.adoptAnalysis(std::move(fresh));
    // The order matters: defaults from Kept first, then the user's marks over them, then the rows
    // that may never be included are excluded again, whatever the marks said.
    for (TSource &row : m_catalogue.SourceList)
        row.ExludeFromMigration = row.Kept != KeptReason::None;
    marks.applyTo(m_catalogue);
    for (TSource &row : m_catalogue.SourceList)
        row.ExludeFromMigration = row.ExludeFromMigration || !canInclude(row);
    emit catalogueReplaced();
}

bool LoadedCollection::beginMigration()
{
    if (m_state != State::Ready)
        return false;
    setState(State::Migrating);
    return true;
}

void LoadedCollection::endMigration()
{
    // Does nothing in another state, so a stray call cannot turn an empty or unusable collection
    // into a ready one.
    if (m_state == State::Migrating)
        setState(State::Ready);
}

bool LoadedCollection::canInclude(const TSource &row)
{
    // OBS Studio updates its own files; a copy would fall behind.
    return row.Kept != KeptReason::PartOfObs;
}

bool LoadedCollection::setExcluded(int n, bool excluded)
{
    // Rows are numbered from 1 to SourceCount(), so 0 is refused.
    if (n < 1 || n > m_catalogue.SourceCount())
        return false;
    TSource &row = m_catalogue.SourceList[n];
    if (!excluded && !canInclude(row))
        return false;
    row.ExludeFromMigration = excluded;
    emit marksChanged(n, n);
    return true;
}

void LoadedCollection::setAllExcluded(bool excluded)
{
    for (TSource &row : m_catalogue.SourceList)
        row.ExludeFromMigration = excluded || !canInclude(row);
    if (m_catalogue.SourceCount() > 0)
        emit marksChanged(1, m_catalogue.SourceCount());
}

void LoadedCollection::excludeFolder(const QString &folder, PathStyle style)
{
    // 0 means no row matched yet. The signal gives one span: matches at rows 3 and 7 report 3 to
    // 7, including unchanged rows between them.
    int first = 0;
    int last = 0;
    for (int n = 1; n <= m_catalogue.SourceCount(); ++n) {
        TSource &row = m_catalogue.SourceList[n];
        // An exact comparison, so folder must be in the form folderPart() returns.
        if (folderPart(row.Filename, style) != folder)
            continue;
        row.ExludeFromMigration = true;
        if (first == 0)
            first = n;
        last = n;
    }
    if (first > 0)
        emit marksChanged(first, last);
}

const TSource *LoadedCollection::selectItem(int n)
{
    if (n < 1 || n > m_catalogue.SourceCount())
        return nullptr;
    const TSource &row = m_catalogue.SourceList[n];
    m_catalogue.SelectedItemPath = row.Filename;
    // Points into the catalogue's own row; do not hold it across replaceCatalogue().
    return &row;
}

} // namespace tessary
