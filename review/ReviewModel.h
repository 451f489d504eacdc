// The review list as a table model over the catalogue: view row n-1 shows
// SourceList row n. The exclusion mark in the catalogue is the one state;
// the check box of the exclusion column shows it.
#pragma once

#include "analysis/Catalogue.h"
#include "core/PathStyle.h"

#include <QAbstractTableModel>
#include <functional>

namespace tessary {

class ReviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        IconColumn,
        NameColumn,
        ExcludeColumn,
        TypeColumn,
        StatusColumn,
        ScenesColumn,
        PathColumn,
        ColumnCount
    };

    // The picture shown for a row's icon (a QPixmap or QIcon), or an empty QVariant.
    using PictureProvider = std::function<QVariant(ItemIcon)>;

    // catalogue: owned by the window; it outlives the model.
    explicit ReviewModel(Catalogue &catalogue, QObject *parent = nullptr);

    void setPictureProvider(PictureProvider provider);

    // Takes over a freshly analysed catalogue and shows its rows; every mark
    // of the rows in use starts cleared.
    void FillListbox(Catalogue fresh);

    // "Include all" / "Exclude all": every mark, announced as one change.
    void setAllExcluded(bool excluded);
    // Excludes exactly the rows whose folder part equals folder; never clears a mark.
    void excludeFolder(const QString &folder, PathStyle style);

    // The SourceList row (from 1) that a view index shows.
    static int sourceRow(const QModelIndex &index) { return index.row() + 1; }
    // The designed column widths.
    static int columnWidth(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Catalogue &m_catalogue;
    PictureProvider m_pictures;
};

} // namespace tessary
