// The first tab, for the window's whole life: the user's scene collections
// by the names OBS Studio shows for them, newest first, the loaded one in
// bold. A double-click or Enter asks for one to be opened; the page itself
// opens nothing and keeps nothing beyond what it lists.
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

    // Lists the folders again, in the background; the rows shown so far stay
    // until the new listing replaces them.
    void refresh();
    // Blocks until a running listing is shown (tests).
    void waitForListing();
    // Shows these collections, in this order.
    void setCollections(const QList<KnownCollection> &collections);
    // The collection the window has loaded (its full path; empty: none): its
    // row is drawn in bold, in this listing and the next.
    void setLoadedPath(const QString &path);
    // The collection the running OBS Studio has open (its name; empty:
    // none or unknown): its row is marked, in this listing and the next.
    void setRunningCollection(const QString &name);

signals:
    // The user chose the collection at path.
    void openRequested(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openRow(int row);
    void markLoaded();

    CollectionFolders m_folders;
    PathStyle m_style;
    QList<KnownCollection> m_collections;
    bool m_listed = false; // a listing has been shown
    QString m_loadedPath;
    QString m_runningName;
    QFutureWatcher<QList<KnownCollection>> m_listing;
    QLabel *m_summary;
    QTableWidget *m_list;
};

} // namespace tessary
