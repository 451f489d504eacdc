#include "review/ReviewModel.h"

namespace tessary {

ReviewModel::ReviewModel(Catalogue &catalogue, QObject *parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue)
{
}

void ReviewModel::setPictureProvider(PictureProvider provider) { m_pictures = std::move(provider); }
void ReviewModel::FillListbox(Catalogue fresh)
{
    beginResetModel();
    m_catalogue.adoptAnalysis(std::move(fresh));
    endResetModel();
}
void ReviewModel::setAllExcluded(bool) {}
void ReviewModel::excludeFolder(const QString &, PathStyle) {}
int ReviewModel::columnWidth(int) { return 100; }
int ReviewModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_catalogue.SourceCount(); }
int ReviewModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }
QVariant ReviewModel::data(const QModelIndex &, int) const { return {}; }
bool ReviewModel::setData(const QModelIndex &, const QVariant &, int) { return false; }
Qt::ItemFlags ReviewModel::flags(const QModelIndex &index) const { return QAbstractTableModel::flags(index); }
QVariant ReviewModel::headerData(int, Qt::Orientation, int) const { return {}; }

} // namespace tessary
