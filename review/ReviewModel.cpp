/*
 * Presents the collection's catalogue to Qt views without keeping a copy: a cell is read from the
 * catalogue when a view asks for it. A tick goes through setData to the collection, and the model
 * announces changed marks only when the collection's signal comes back. The picture provider and
 * the set of differing names are the model's own state, and a change to either announces just the
 * column that shows it.
 */
#include "review/ReviewModel.h"

#include "analysis/KeptInPlace.h"

namespace tessary {

namespace {

// The view sizes each column to its content and caption.
constexpr const char *kCaptions[ReviewModel::ColumnCount] = {
    "  Icon",           "Name",        "Select below to exclude item from migration",
    "OBS type",         "File status", "Used in scene(s)",
    "Item's full path",
};

} // namespace

ReviewModel::ReviewModel(LoadedCollection &collection, QObject *parent)
    : QAbstractTableModel(parent), m_collection(collection)
{
    // The two signals bracket the swap of the catalogue. Qt needs beginResetModel before the rows
    // change and endResetModel after it, or views and proxies would keep indexes into rows that
    // are gone.
    connect(&collection, &LoadedCollection::catalogueAboutToBeReplaced, this,
            &ReviewModel::beginResetModel);
    connect(&collection, &LoadedCollection::catalogueReplaced, this, &ReviewModel::endResetModel);
    // Marks are announced in SourceList rows, which count from 1, while model rows count from 0:
    // first 3 and last 5 become rows 2 to 4.
    connect(&collection, &LoadedCollection::marksChanged, this, [this](int first, int last) {
        emit dataChanged(index(first - 1, ExcludeColumn), index(last - 1, ExcludeColumn),
                         {Qt::CheckStateRole});
    });
}

void ReviewModel::setDifferingSources(const QStringList &names)
{
    QSet<QString> differing(names.cbegin(), names.cend());
    // Compared as sets, so the same names in another order or given twice cause no repaint.
    if (differing == m_differing)
        return;
    m_differing = std::move(differing);
    if (rowCount() > 0)
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, StatusColumn),
                         {Qt::DisplayRole, Qt::ToolTipRole});
}

void ReviewModel::setPictureProvider(PictureProvider provider)
{
    m_pictures = std::move(provider);
    if (rowCount() > 0)
        emit dataChanged(index(0, IconColumn), index(rowCount() - 1, IconColumn),
                         {Qt::DecorationRole});
}

int ReviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : catalogue().SourceCount();
}

int ReviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReviewModel::data(const QModelIndex &index, int role) const
{
    // Must come before the row is read: an index out of range would address a SourceList row that
    // does not exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TSource &row = catalogue().SourceList[sourceRow(index)];
    const int column = index.column();

    // The provider is tested first because calling an empty std::function throws.
    if (role == Qt::DecorationRole && column == IconColumn)
        return m_pictures && row.Icon != ItemIcon::None ? m_pictures(row.Icon) : QVariant();
    // Answered whatever the column, which lets the sort proxy ask column 0 alone.
    if (role == MissingRole)
        return !row.Valid;
    if (role == Qt::CheckStateRole && column == ExcludeColumn)
        return row.ExludeFromMigration ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};

    switch (column) {
    case NameColumn:
        return row.Name;
    case ExcludeColumn:
        return QStringLiteral("Exclude from migration");
    case TypeColumn:
        return row.SourceType;
    case StatusColumn: {
        QString status =
            row.Valid ? QStringLiteral("file exists") : QStringLiteral("file not found");
        // The additions follow one another, so a row can read "file not found - OBS Studio holds
        // another path now".
        if (row.Kept != KeptReason::None)
            status += QStringLiteral(" - ") + keptReasonText(row.Kept);
        if (m_differing.contains(row.Name))
            status += QStringLiteral(" - OBS Studio holds another path now");
        return status;
    }
    case ScenesColumn:
        return row.Scenes;
    case PathColumn:
        return row.Filename;
    default:
        return {};
    }
}

bool ReviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != ExcludeColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Anything but Checked, a partial check included, clears the mark.
    const bool excluded = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    return m_collection.setExcluded(sourceRow(index), excluded);
}

Qt::ItemFlags ReviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The box can be changed by the user only where canInclude allows it; other rows stay enabled
    // and selectable.
    if (index.column() == ExcludeColumn &&
        LoadedCollection::canInclude(catalogue().SourceList[sourceRow(index)]))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ReviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kCaptions[section]);
    return {};
}

} // namespace tessary
