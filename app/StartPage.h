// The first tab while no collection is loaded: the user's scene collections
// by the names OBS Studio shows for them, newest first. A double-click or
// Enter asks for one to be opened; the page itself opens nothing and keeps
// nothing beyond what it lists.
#pragma once

#include "analysis/KnownCollections.h"

#include <QFutureWatcher>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace tessary {

class StartPage : public QWidget
{
    Q_OBJECT
public:
    enum Column
    {
        NameColumn,
        FileColumn,
        FolderColumn,
        ChangedColumn,
    };

    // Lists the folders' collections in the background at once.
    StartPage(CollectionFolders folders, PathStyle style, QWidget *parent = nullptr);
    ~StartPage() override;

    // "CollectionList": one row per collection.
    QTableWidget *list() const { return m_list; }
    // The line above the list: what was found, or that nothing was.
    QLabel *summary() const { return m_summary; }
    const QList<KnownCollection> &collections() const { return m_collections; }

    // Lists the folders again, in the background.
    void refresh();
    // Blocks until a running listing is shown (tests).
    void waitForListing();
    // Shows these collections, in this order.
    void setCollections(const QList<KnownCollection> &collections);

signals:
    // The user chose the collection at path.
    void openRequested(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openRow(int row);

    CollectionFolders m_folders;
    PathStyle m_style;
    QList<KnownCollection> m_collections;
    QFutureWatcher<QList<KnownCollection>> m_listing;
    QLabel *m_summary;
    QTableWidget *m_list;
};

} // namespace tessary
