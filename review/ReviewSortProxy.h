// The review list's order and filter: sorts by any column and can show the
// missing items alone. The view shows this proxy, so a view row is not a
// catalogue row; sourceRow() and viewRow() translate between the two.
#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

namespace tessary {

class ReviewModel;

class ReviewSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ReviewSortProxy(QObject *parent = nullptr);

    void setReviewModel(ReviewModel *model);
    ReviewModel *reviewModel() const;

    bool missingOnly() const { return m_missingOnly; }
    // Shows only the rows whose file or folder does not exist.
    void setMissingOnly(bool on);

    // The SourceList row (from 1) that a view index shows; 0 for none.
    int sourceRow(const QModelIndex &viewIndex) const;
    // The view row that shows SourceList row n; -1 when none does.
    int viewRow(int n) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int naturalCompare(QStringView a, QStringView b) const;

    QCollator m_collator;
    bool m_missingOnly = false;
};

} // namespace tessary
