// "Locate missing files...": the user names folders, one search walks them
// in the background, and the list shows for each missing item what was
// found: the chosen path, "several candidates" with a choice of them, or
// "not found". The preview shows the selected item's file. "Apply" hands the
// accepted choices to the window; nothing is written here.
#pragma once

#include "core/PathStyle.h"
#include "relink/MissingFileSearch.h"
#include "relink/Relinking.h"
#include "review/PreviewPane.h"

#include <QDialog>
#include <QFutureWatcher>
#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tessary {

class RelinkDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column
    {
        UseColumn,
        MissingColumn,
        FoundColumn,
        ColumnCount
    };

    // Asks the user for a folder: (parent, title, start folder) -> the
    // folder, empty when cancelled.
    using FolderQuestion =
        std::function<QString(QWidget *parent, const QString &title, const QString &start)>;

    // chooseFolder: asks for the folders to search.
    // style: the form folder answers are brought into.
    RelinkDialog(QVector<MissingItem> missing, FolderQuestion chooseFolder,
                 PreviewPictures pictures, const QString &startFolder, PathStyle style,
                 QWidget *parent = nullptr);
    ~RelinkDialog() override;

    // The accepted rows' choices: missing path -> chosen path.
    RelinkChoices choices() const;
    bool isSearching() const { return m_watcher.isRunning(); }
    QStringList searchFolders() const;

public slots:
    // "Add folder...": asks for one more folder to search.
    void addFolder();
    // "Search": one walk of every folder named so far.
    void search();
    // "Cancel search".
    void cancelSearch();
    // "Accept all": ticks every row that has a path to take.
    void acceptAll();

signals:
    void searchFinished();

private:
    void showOutcome(const SearchOutcome &outcome);
    void showProgress(quint64 folders, quint64 files);
    void previewRow(int row);
    QString chosenPath(int row) const;
    void setSearching(bool searching);

    QVector<MissingItem> m_missing;
    FolderQuestion m_chooseFolder;
    QString m_startFolder;
    PathStyle m_style;
    SearchOutcome m_outcome;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFutureWatcher<SearchOutcome> m_watcher;

    QListWidget *m_folders;
    QPushButton *m_addFolder;
    QPushButton *m_search;
    QPushButton *m_cancelSearch;
    QLabel *m_progress;
    QTableWidget *m_table;
    QPushButton *m_acceptAll;
    QPushButton *m_apply;
    PreviewPane *m_preview;
};

} // namespace tessary
