#include "review/ReviewSortProxy.h"

#include "review/ReviewModel.h"

namespace tessary {

ReviewSortProxy::ReviewSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // "Clip 2" before "Clip 10", and letter case does not split the list.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void ReviewSortProxy::setReviewModel(ReviewModel *model)
{
    setSourceModel(model);
}

ReviewModel *ReviewSortProxy::reviewModel() const
{
    return static_cast<ReviewModel *>(sourceModel());
}

void ReviewSortProxy::setMissingOnly(bool on)
{
    if (on == m_missingOnly)
        return;
    m_missingOnly = on;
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
        return m_collator.compare(left.data().toString(), right.data().toString()) < 0;
    }
}

} // namespace tessary
