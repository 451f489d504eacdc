// The review list as a table model over the loaded collection's catalogue,
// which it owns: view row n-1 shows SourceList row n. The exclusion marks and
// the selected item live in the catalogue, and only this model writes them;
// everyone else reads catalogue().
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

    enum Role
    {
        // True for every cell of a row whose file or folder does not exist.
        MissingRole = Qt::UserRole + 1,
    };

    // The picture shown for a row's icon (a QPixmap or QIcon), or an empty QVariant.
    using PictureProvider = std::function<QVariant(ItemIcon)>;

    explicit ReviewModel(QObject *parent = nullptr);

    const Catalogue &catalogue() const { return m_catalogue; }

    void setPictureProvider(PictureProvider provider);

    // Takes over a freshly analysed catalogue and shows its rows; every mark
    // of the rows in use starts cleared, but for the rows kept where they
    // are (see KeptReason), which start ticked.
    void FillListbox(Catalogue fresh);

    // False for a file of OBS Studio's own installation: its mark stays set.
    static bool canInclude(const TSource &row);

    // "Include all" / "Exclude all": every mark that can change, announced
    // as one change.
    void setAllExcluded(bool excluded);
    // Excludes exactly the rows whose folder part equals folder; never clears a mark.
    void excludeFolder(const QString &folder, PathStyle style);

    // Remembers row n (from 1) as the selected item (SelectedItemPath); the
    // row, or null when n names none.
    const TSource *selectItem(int n);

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
    Catalogue m_catalogue;
    PictureProvider m_pictures;
};

} // namespace tessary
