// The review list as a table model over the loaded collection's catalogue:
// view row n-1 shows SourceList row n. The collection owns the catalogue,
// its exclusion marks and the selected item; the model changes the marks
// through it and follows its changes.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/LoadedCollection.h"
#include "core/PathStyle.h"

#include <QAbstractTableModel>
#include <QSet>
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

    enum Role
    {
        // True for every cell of a row whose file or folder does not exist.
        MissingRole = Qt::UserRole + 1,
    };

    // The picture shown for a row's icon (a QPixmap or QIcon), or an empty QVariant.
    using PictureProvider = std::function<QVariant(ItemIcon)>;

    explicit ReviewModel(LoadedCollection &collection, QObject *parent = nullptr);

    const Catalogue &catalogue() const { return m_collection.catalogue(); }
    LoadedCollection &collection() const { return m_collection; }

    void setPictureProvider(PictureProvider provider);

    // Shows a freshly analysed catalogue in the collection; every mark of
    // the rows in use starts cleared, but for the rows kept where they are
    // (see KeptReason), which start ticked.
    void FillListbox(Catalogue fresh) { m_collection.replaceCatalogue(std::move(fresh)); }

    // "Include all" / "Exclude all", announced as one change.
    void setAllExcluded(bool excluded) { m_collection.setAllExcluded(excluded); }
    void excludeFolder(const QString &folder, PathStyle style)
    {
        m_collection.excludeFolder(folder, style);
    }
    // Remembers row n (from 1) as the selected item; the row, or null.
    const TSource *selectItem(int n) { return m_collection.selectItem(n); }

    // The sources for which the running OBS Studio holds another path than
    // the file: their rows say so.
    void setDifferingSources(const QStringList &names);

    // The SourceList row (from 1) that an index of this model shows; a
    // sorted or filtered view maps its indexes here first (ReviewSortProxy).
    static int sourceRow(const QModelIndex &index) { return index.row() + 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    LoadedCollection &m_collection;
    PictureProvider m_pictures;
    QSet<QString> m_differing;
};

} // namespace tessary
