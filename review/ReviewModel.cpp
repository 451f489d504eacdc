#include "review/ReviewModel.h"

#include "analysis/KeptInPlace.h"
#include "core/PathParts.h"

namespace tessary {

namespace {

// The view sizes each column to its content and caption.
constexpr const char *kCaptions[ReviewModel::ColumnCount] = {
    "  Icon",           "Name",        "Select below to exclude item from migration",
    "OBS type",         "File status", "Used in scene(s)",
    "Item's full path",
};

} // namespace

bool ReviewModel::canInclude(const TSource &row)
{
    // OBS Studio updates its own files; a copy would fall behind.
    return row.Kept != KeptReason::PartOfObs;
}

ReviewModel::ReviewModel(QObject *parent) : QAbstractTableModel(parent) {}

const TSource *ReviewModel::selectItem(int n)
{
    if (n < 1 || n > m_catalogue.SourceCount())
        return nullptr;
    const TSource &row = m_catalogue.SourceList[n];
    m_catalogue.SelectedItemPath = row.Filename;
    return &row;
}

void ReviewModel::setPictureProvider(PictureProvider provider)
{
    m_pictures = std::move(provider);
    if (rowCount() > 0)
        emit dataChanged(index(0, IconColumn), index(rowCount() - 1, IconColumn),
                         {Qt::DecorationRole});
}

void ReviewModel::FillListbox(Catalogue fresh)
{
    beginResetModel();
    m_catalogue.adoptAnalysis(std::move(fresh));
    for (TSource &row : m_catalogue.SourceList)
        row.ExludeFromMigration = row.Kept != KeptReason::None;
    endResetModel();
}

void ReviewModel::setAllExcluded(bool excluded)
{
    for (TSource &row : m_catalogue.SourceList)
        row.ExludeFromMigration = excluded || !canInclude(row);
    if (rowCount() > 0)
        emit dataChanged(index(0, ExcludeColumn), index(rowCount() - 1, ExcludeColumn),
                         {Qt::CheckStateRole});
}

void ReviewModel::excludeFolder(const QString &folder, PathStyle style)
{
    int first = -1;
    int last = -1;
    for (int n = 1; n <= m_catalogue.SourceCount(); ++n) {
        TSource &row = m_catalogue.SourceList[n];
        if (folderPart(row.Filename, style) != folder)
            continue;
        row.ExludeFromMigration = true;
        if (first < 0)
            first = n - 1;
        last = n - 1;
    }
    if (first >= 0)
        emit dataChanged(index(first, ExcludeColumn), index(last, ExcludeColumn),
                         {Qt::CheckStateRole});
}

int ReviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_catalogue.SourceCount();
}

int ReviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReviewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TSource &row = m_catalogue.SourceList[sourceRow(index)];
    const int column = index.column();

    if (role == Qt::DecorationRole && column == IconColumn)
        return m_pictures && row.Icon != ItemIcon::None ? m_pictures(row.Icon) : QVariant();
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
        const QString status =
            row.Valid ? QStringLiteral("file exists") : QStringLiteral("file not found");
        if (row.Kept == KeptReason::None)
            return status;
        return status + QStringLiteral(" - ") + keptReasonText(row.Kept);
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
    TSource &row = m_catalogue.SourceList[sourceRow(index)];
    const bool excluded = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    if (!excluded && !canInclude(row))
        return false;
    row.ExludeFromMigration = excluded;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ReviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ExcludeColumn && canInclude(m_catalogue.SourceList[sourceRow(index)]))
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
