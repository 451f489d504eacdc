/*
 * Orders the catalogue's rows by the chosen column and, on request, hides those whose file exists.
 * Icon, exclusion and status are compared by the values in the catalogue, the other columns by
 * their displayed text with numbers taken by value. Model and view rows count from 0 and
 * SourceList rows from 1, so callers convert through sourceRow and viewRow.
 */
#include "review/ReviewSortProxy.h"

#include "review/ReviewModel.h"

namespace tessary {

ReviewSortProxy::ReviewSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Letter case does not split the list.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void ReviewSortProxy::setReviewModel(ReviewModel *model)
{
    setSourceModel(model);
}

ReviewModel *ReviewSortProxy::reviewModel() const
{
    // The cast holds only while the source was set through setReviewModel, which takes nothing but
    // a ReviewModel. It gives null before that.
    return static_cast<ReviewModel *>(sourceModel());
}

void ReviewSortProxy::setMissingOnly(bool on)
{
    if (on == m_missingOnly)
        return;
    m_missingOnly = on;
    // The flag must be set by now, because filterAcceptsRow reads it as the rows are tested again.
    invalidateRowsFilter();
}

int ReviewSortProxy::sourceRow(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid() || viewIndex.model() != this)
        return 0;
    return ReviewModel::sourceRow(mapToSource(viewIndex));
}

int ReviewSortProxy::viewRow(int n) const
{
    if (!sourceModel() || n < 1 || n > sourceModel()->rowCount())
        return -1;
    // A row that is filtered out maps to an invalid index, whose row() is -1.
    return mapFromSource(sourceModel()->index(n - 1, 0)).row();
}

bool ReviewSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_missingOnly)
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(ReviewModel::MissingRole).toBool();
}

bool ReviewSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Qt passes lessThan indexes of the source model, so they must not go through mapToSource
    // again.
    const TSource &a = reviewModel()->catalogue().SourceList[ReviewModel::sourceRow(left)];
    const TSource &b = reviewModel()->catalogue().SourceList[ReviewModel::sourceRow(right)];
    switch (left.column()) {
    case ReviewModel::IconColumn:
        return int(a.Icon) < int(b.Icon);
    case ReviewModel::ExcludeColumn:
        return int(a.ExludeFromMigration) < int(b.ExludeFromMigration);
    case ReviewModel::StatusColumn:
        // Missing first when ascending: that is what one sorts by status for.
        return int(a.Valid) < int(b.Valid);
    default:
        return naturalCompare(left.data().toString(), right.data().toString()) < 0;
    }
}

int ReviewSortProxy::naturalCompare(QStringView a, QStringView b) const
{
    // Runs of digits compare by their value, the text between them by the
    // collator; so "Clip 2" comes before "Clip 10".
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitsA = a[i].isDigit();
        const bool digitsB = b[j].isDigit();
        qsizetype endA = i;
        qsizetype endB = j;
        // The first character matches its own kind, so a run holds at least one character and the
        // outer loop advances.
        while (endA < a.size() && a[endA].isDigit() == digitsA)
            ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitsB)
            ++endB;
        QStringView runA = a.mid(i, endA - i);
        QStringView runB = b.mid(j, endB - j);
        int order = 0;
        if (digitsA && digitsB) {
            // Leading zeros go but one digit stays: "007" becomes "7" and "000" becomes "0".
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            // Without leading zeros the longer number is the greater, so "2" sorts before "10".
            // Nothing is converted to an integer, so long runs of digits cannot overflow.
            order = runA.size() != runB.size() ? (runA.size() < runB.size() ? -1 : 1)
                                               : runA.compare(runB);
        } else {
            order = m_collator.compare(runA, runB);
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    // All shared runs were equal; the text with something left comes second, "Clip" before "Clip
    // 2".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace tessary
