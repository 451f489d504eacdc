#include "review/ReviewListView.h"

#include "review/ReviewModel.h"

#include <QHeaderView>
#include <QMenu>

namespace tessary {

ReviewListView::ReviewListView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("MasterListBox"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setIconSize(QSize(36, 36));
    verticalHeader()->hide();
    // Fixed row heights let the view place thousands of rows without
    // measuring each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_openFileMenue = m_popupMenu1->addAction(QStringLiteral("Open File"));
    m_openFileMenue->setObjectName(QStringLiteral("OpenFileMenue"));
    m_popupMenu1->addSeparator();
    m_openDirMenue = m_popupMenu1->addAction(QStringLiteral("Open Directory"));
    m_openDirMenue->setObjectName(QStringLiteral("OpenDirMenue"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popupMenu1->popup(viewport()->mapToGlobal(at)); });
}

void ReviewListView::setReviewModel(ReviewModel *model)
{
    setModel(model);
    for (int column = 0; column < ReviewModel::ColumnCount; ++column)
        setColumnWidth(column, ReviewModel::columnWidth(column));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReviewListView::MasterListBoxChange);
}

int ReviewListView::selectedSourceRow() const
{
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? 0 : ReviewModel::sourceRow(rows.constFirst());
}

} // namespace tessary
