#include "review/ReviewListView.h"

#include "review/ReviewModel.h"
#include "review/ReviewSortProxy.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

namespace tessary {

namespace {

constexpr int kHeaderPadding = 10;     // text inset on both sides of a caption
constexpr int kSortArrowRoom = 18;     // the sort indicator beside a caption
constexpr int kCellRoom = 12;          // beside a cell's content
constexpr int kContentPrecision = 500; // rows measured when fitting columns

// Captions wrap onto a second line inside the 50-pixel header, so a long
// caption widens its column less.
class WrappingHeader : public QHeaderView
{
public:
    explicit WrappingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QString text = caption(logicalIndex);
        const QFontMetrics metrics(font());
        const int oneLine = metrics.horizontalAdvance(text);
        // The narrowest width at which the caption takes at most two lines
        // and no word is cut.
        int longestWord = 0;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = qMax(longestWord, metrics.horizontalAdvance(word));
        // Leading spaces stay on the first line with the first word.
        const qsizetype leading = text.size() - QStringView(text).trimmed().size();
        const qsizetype firstEnd = text.indexOf(QLatin1Char(' '), leading);
        longestWord = qMax(longestWord, metrics.horizontalAdvance(text.left(firstEnd)));
        int width = qMax(longestWord, (oneLine + 1) / 2);
        while (width < oneLine && linesAt(text, width) > 2)
            width += 8;
        return {qMin(width, oneLine) + 2 * kHeaderPadding + kSortArrowRoom, height()};
    }

    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const QString text = option.text;
        option.text.clear();
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        painter->save();
        painter->setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::ButtonText));
        const QRect textArea =
            rect.adjusted(kHeaderPadding, 0, -kHeaderPadding - kSortArrowRoom, 0);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        painter->restore();
    }

private:
    QString caption(int logicalIndex) const
    {
        return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    }
    int linesAt(const QString &text, int width) const
    {
        const QFontMetrics metrics(font());
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, width, 1000), Qt::AlignLeft | Qt::TextWordWrap, text);
        return bounds.height() / qMax(1, metrics.lineSpacing());
    }
};

// Draws a missing item's status in light red and bold, and an excluded
// row's text dimmed and slanted.
class ReviewDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool excluded =
            index.siblingAtColumn(ReviewModel::ExcludeColumn).data(Qt::CheckStateRole).toInt() ==
            Qt::Checked;
        if (excluded) {
            option->palette.setColor(QPalette::Text,
                                     QColor::fromRgba(ReviewListView::kExcludedText));
            option->font.setItalic(true);
        }
        if (index.column() == ReviewModel::StatusColumn &&
            index.data(ReviewModel::MissingRole).toBool()) {
            option->palette.setColor(QPalette::Text,
                                     QColor::fromRgba(ReviewListView::kMissingText));
            option->font.setBold(true);
        }
    }
};

} // namespace

ReviewListView::ReviewListView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("MasterListBox"));
    setHorizontalHeader(new WrappingHeader(this));
    setItemDelegate(new ReviewDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list instead of walking its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle); // a path keeps its start and its file name
    setIconSize(QSize(36, 36));
    verticalHeader()->hide();
    // Fixed row heights let the view place thousands of rows without
    // measuring each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorClearable(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // catalogue order
    horizontalHeader()->setStretchLastSection(true);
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

    m_nothingMissing = new QLabel(QStringLiteral("Nothing is missing"), viewport());
    m_nothingMissing->setObjectName(QStringLiteral("NothingMissing"));
    m_nothingMissing->setAlignment(Qt::AlignCenter);
    m_nothingMissing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nothingMissing->hide();
}

void ReviewListView::setReviewModel(ReviewModel *model)
{
    m_proxy = new ReviewSortProxy(this);
    m_proxy->setReviewModel(model);
    setModel(m_proxy);
    setSortingEnabled(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReviewListView::MasterListBoxChange);
    connect(model, &QAbstractItemModel::modelReset, this, &ReviewListView::fitColumns);
    // A changed mark dims or brightens its whole row, not its box alone.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() <= ReviewModel::ExcludeColumn &&
                    bottomRight.column() >= ReviewModel::ExcludeColumn)
                    viewport()->update();
            });
    // The filter hides and shows rows by removing and inserting them.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_proxy, signal, this, &ReviewListView::showNothingMissing);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &ReviewListView::showNothingMissing);
    fitColumns();
}

void ReviewListView::showNothingMissing()
{
    const bool nothing = m_proxy && m_proxy->missingOnly() && m_proxy->rowCount() == 0;
    m_nothingMissing->setGeometry(viewport()->rect());
    m_nothingMissing->setVisible(nothing);
}

void ReviewListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    m_nothingMissing->setGeometry(viewport()->rect());
}

void ReviewListView::fitColumns()
{
    // Measured as text, not through the delegate: asking the delegate for
    // every cell's size goes through the style sheet and takes long for
    // thousands of rows. The delegate, asked once per column, tells what a
    // cell adds around its text (margins, the picture, the box).
    QHeaderView *header = horizontalHeader();
    const int last = ReviewModel::ColumnCount - 1;
    const int rows = qMin(model()->rowCount(), kContentPrecision);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(font());
    const QFontMetrics boldMetrics(bold);
    for (int column = 0; column < last; ++column) {
        int content = 0;
        if (rows > 0) {
            const QModelIndex first = model()->index(0, column);
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            const int around = itemDelegate()->sizeHint(option, first).width() -
                               plainMetrics.horizontalAdvance(first.data().toString());
            QSet<QString> seen;
            int widest = 0;
            for (int row = 0; row < rows; ++row) {
                const QModelIndex index = model()->index(row, column);
                const QString text = index.data().toString();
                const bool missing = column == ReviewModel::StatusColumn &&
                                     index.data(ReviewModel::MissingRole).toBool();
                if (!missing && !seen.contains(text)) {
                    seen.insert(text);
                    widest = qMax(widest, plainMetrics.horizontalAdvance(text));
                } else if (missing) {
                    widest = qMax(widest, boldMetrics.horizontalAdvance(text));
                }
            }
            content = widest + around + kCellRoom;
        }
        setColumnWidth(column, qMax(content, header->sectionSizeHint(column)));
    }
}

int ReviewListView::selectedSourceRow() const
{
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() || !m_proxy ? 0 : m_proxy->sourceRow(rows.constFirst());
}

void ReviewListView::selectSourceRow(int n)
{
    const int row = m_proxy ? m_proxy->viewRow(n) : -1;
    if (row >= 0)
        selectRow(row);
}

void ReviewListView::setMissingOnly(bool on)
{
    if (m_proxy)
        m_proxy->setMissingOnly(on);
    showNothingMissing();
}

void ReviewListView::toggleExclusion(int viewRow)
{
    const QModelIndex box = model()->index(viewRow, ReviewModel::ExcludeColumn);
    const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model()->setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void ReviewListView::keyPressEvent(QKeyEvent *event)
{
    // Space alone ticks; a Space while a name is being typed is part of it.
    const bool typing =
        m_lastSearch.isValid() && m_lastSearch.elapsed() < QApplication::keyboardInputInterval();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        currentIndex().isValid() && !typing) {
        toggleExclusion(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReviewListView::keyboardSearch(const QString &search)
{
    if (!model() || model()->rowCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() != ReviewModel::NameColumn) {
        const QModelIndex name =
            model()->index(current.isValid() ? current.row() : 0, ReviewModel::NameColumn);
        selectionModel()->setCurrentIndex(name, QItemSelectionModel::NoUpdate);
    }
    QTableView::keyboardSearch(search);
    m_lastSearch.start();
}

QModelIndex ReviewListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and last row, as in other lists, not to
    // the first and last cell of the row.
    if ((action == MoveHome || action == MoveEnd) && model() && model()->rowCount() > 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const int row = action == MoveHome ? 0 : model()->rowCount() - 1;
        return model()->index(row, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

bool ReviewListView::onExclusionCell(const QMouseEvent *event) const
{
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return false;
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && index.column() == ReviewModel::ExcludeColumn;
}

// A click anywhere in the exclusion cell, box or caption, ticks the box as a
// check box's caption does. The row's selection stays as it was; the cell
// becomes current, so that Space goes on from there.
void ReviewListView::mousePressEvent(QMouseEvent *event)
{
    if (!onExclusionCell(event)) {
        m_pressedBox = QPersistentModelIndex();
        QTableView::mousePressEvent(event);
        return;
    }
    m_pressedBox = indexAt(event->position().toPoint());
    selectionModel()->setCurrentIndex(m_pressedBox, QItemSelectionModel::NoUpdate);
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ReviewListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressedBox.isValid()) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const QPersistentModelIndex pressed = m_pressedBox;
    m_pressedBox = QPersistentModelIndex();
    if (onExclusionCell(event) && indexAt(event->position().toPoint()) == pressed)
        toggleExclusion(pressed.row());
    event->accept();
}

void ReviewListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is one more press on the box.
    if (onExclusionCell(event)) {
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace tessary
