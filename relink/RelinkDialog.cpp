/*
 * Lets the user search named folders for missing items, look over what was found and confirm a new
 * path for each. search() runs searchMissing on a worker thread; progress is queued back to the
 * dialog, and the watcher's finished signal hands the outcome to showOutcome, which fills the
 * table. A row number means the same item in m_missing, in the table and in m_outcome.results, so
 * their order must stay equal. The preview, acceptAll and choices all ask chosenPath for a row's
 * path. No file is changed here: choices only reports old paths with their new ones.
 */
#include "relink/RelinkDialog.h"

#include "core/PathParts.h"
#include "platform/TreeWalk.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tessary {

namespace {

QPushButton *namedButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, which lets Enter click whichever has the
    // focus; this turns that off.
    button->setAutoDefault(false);
    return button;
}

} // namespace

RelinkDialog::RelinkDialog(QVector<MissingItem> missing, FolderQuestion chooseFolder,
                           PreviewPictures pictures, const QString &startFolder, PathStyle style,
                           QWidget *parent)
    : QDialog(parent), m_missing(std::move(missing)), m_chooseFolder(std::move(chooseFolder)),
      m_startFolder(startFolder), m_style(style)
{
    setObjectName(QStringLiteral("RelinkDialog"));
    setWindowTitle(tr("Locate missing files"));
    resize(980, 620);
    auto *column = new QVBoxLayout(this);

    auto *intro = new QLabel(
        tr("Name the folders where the missing files may be now. Every folder below them is "
           "searched for files of the same names; where several share a name, the one whose "
           "folders agree with the old path wins. The loaded file is not changed."),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto *folderRow = new QHBoxLayout;
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("SearchFolders"));
    m_folders->setMaximumHeight(80);
    folderRow->addWidget(m_folders, 1);
    auto *folderButtons = new QVBoxLayout;
    m_addFolder = namedButton(QStringLiteral("AddSearchFolderButton"), tr("Add folder..."), this);
    m_search = namedButton(QStringLiteral("SearchButton"), tr("Search"), this);
    m_cancelSearch = namedButton(QStringLiteral("CancelSearchButton"), tr("Cancel search"), this);
    folderButtons->addWidget(m_addFolder);
    folderButtons->addWidget(m_search);
    folderButtons->addWidget(m_cancelSearch);
    folderButtons->addStretch();
    folderRow->addLayout(folderButtons);
    column->addLayout(folderRow);

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("SearchProgress"));
    column->addWidget(m_progress);

    auto *results = new QHBoxLayout;
    m_table = new QTableWidget(int(m_missing.size()), ColumnCount, this);
    m_table->setObjectName(QStringLiteral("RelinkTable"));
    m_table->setHorizontalHeaderLabels({tr("Use"), tr("Missing item"), tr("Found")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(MissingColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(FoundColumn, QHeaderView::Stretch);
    // One row for each missing item, made once and neither moved nor removed later. Sorting the
    // table would break the link between row and item.
    for (int row = 0; row < m_missing.size(); ++row) {
        auto *use = new QTableWidgetItem;
        // Without ItemIsUserCheckable the box shows but cannot be ticked; showOutcome adds the
        // flag once the row has a path.
        use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        use->setCheckState(Qt::Unchecked);
        m_table->setItem(row, UseColumn, use);
        m_table->setItem(row, MissingColumn, new QTableWidgetItem(m_missing[row].path));
        m_table->setItem(row, FoundColumn, new QTableWidgetItem(tr("not searched yet")));
    }
    results->addWidget(m_table, 3);
    m_preview = new PreviewPane(std::move(pictures), this);
    m_preview->setObjectName(QStringLiteral("RelinkPreview"));
    m_preview->setMinimumWidth(260);
    results->addWidget(m_preview, 2);
    column->addLayout(results, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_acceptAll = namedButton(QStringLiteral("AcceptAllButton"), tr("Accept all"), this);
    m_apply = namedButton(QStringLiteral("ApplyRelinkButton"), tr("Apply"), this);
    auto *close = namedButton(QStringLiteral("CloseRelinkButton"), tr("Close"), this);
    buttons->addButton(m_acceptAll, QDialogButtonBox::ActionRole);
    buttons->addButton(m_apply, QDialogButtonBox::AcceptRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    column->addWidget(buttons);

    connect(m_addFolder, &QPushButton::clicked, this, &RelinkDialog::addFolder);
    connect(m_search, &QPushButton::clicked, this, &RelinkDialog::search);
    connect(m_cancelSearch, &QPushButton::clicked, this, &RelinkDialog::cancelSearch);
    connect(m_acceptAll, &QPushButton::clicked, this, &RelinkDialog::acceptAll);
    // Apply only closes the dialog as accepted; the picks remain readable through choices().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { previewRow(row); });
    connect(&m_watcher, &QFutureWatcher<SearchOutcome>::finished, this, [this] {
        setSearching(false);
        // A run that ended by an exception has no result to ask for. A cancelled search does have
        // one, holding what it found up to then.
        if (m_watcher.future().resultCount() > 0)
            showOutcome(m_watcher.result());
        // Sent with or without a result, and after the table is filled, so a listener sees the
        // final rows.
        emit searchFinished();
    });
    // Sets the first state of the buttons; Search stays disabled as no folder is listed yet.
    setSearching(false);
}

RelinkDialog::~RelinkDialog()
{
    // The walk holds nothing of the dialog but its cancel flag; end it anyway.
    if (m_cancel)
        *m_cancel = true;
    // The walk reads the flag when it visits an entry, so it does not stop at once; this blocks
    // until it has.
    m_watcher.waitForFinished();
}

// The list widget is the only store of the search folders; its item texts are the paths
// themselves.
QStringList RelinkDialog::searchFolders() const
{
    QStringList folders;
    for (int i = 0; i < m_folders->count(); ++i)
        folders << m_folders->item(i)->text();
    return folders;
}

void RelinkDialog::addFolder()
{
    // The dialog's answer enters here, so it is brought into native form here.
    const QString folder = nativeForm(
        m_chooseFolder(this, tr("Search for the missing files in"), m_startFolder), m_style);
    // Compares the exact text in native form, so one folder spelled in two ways can be listed
    // twice. searchMissing then walks it twice but merges files it identifies as the same.
    if (folder.isEmpty() || searchFolders().contains(folder))
        return;
    m_folders->addItem(folder);
    // Called for its test of the folder count: the first folder added is what enables Search.
    setSearching(false);
}

void RelinkDialog::search()
{
    if (isSearching() || m_folders->count() == 0)
        return;
    // A new flag for each run, so a cancel raised in the last one cannot stop this one.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    setSearching(true);
    m_progress->setText(tr("Searching..."));
    QPointer<RelinkDialog> self(this);
    SearchOptions options;
    options.ignoreCase = platform::namesIgnoreCase();
    // Called on the searching thread, after every 4096 entries and once at the end. Widgets may be
    // touched only from the dialog's thread, so the call is queued there with its own copy of the
    // counts.
    options.progress = [self](const SearchProgress &progress) {
        QMetaObject::invokeMethod(
            self,
            [self, progress] {
                if (self)
                    self->showProgress(progress.folders, progress.files);
            },
            Qt::QueuedConnection);
    };
    // The task gets copies of the items, folders and options, taken here on the dialog's thread,
    // so the worker reads no member of the dialog.
    m_watcher.setFuture(QtConcurrent::run(
        [missing = m_missing, roots = searchFolders(), options, cancel = m_cancel]() mutable {
            // options holds only a plain pointer; the shared pointer captured beside it keeps the
            // flag alive while the task runs. Setting it here is why the lambda is mutable.
            options.cancel = cancel.get();
            return searchMissing(missing, roots, options);
        }));
}

// Only raises the flag. The controls come back when the finished signal arrives, and the
// candidates found so far are shown as after a full search.
void RelinkDialog::cancelSearch()
{
    if (m_cancel)
        *m_cancel = true;
}

void RelinkDialog::showProgress(quint64 folders, quint64 files)
{
    // A queued report can arrive after the search has ended and would then overwrite the summary.
    if (isSearching())
        m_progress->setText(tr("%1 folders and %2 files seen").arg(folders).arg(files));
}

void RelinkDialog::showOutcome(const SearchOutcome &outcome)
{
    // Stored before the rows are filled, since chosenPath reads it, also through the previewRow
    // call at the end.
    m_outcome = outcome;
    QString summary = tr("%1 folders and %2 files seen").arg(outcome.folders).arg(outcome.files);
    if (outcome.unreadable > 0)
        summary +=
            outcome.unreadable == 1
                ? tr("; 1 folder could not be read and was skipped")
                : tr("; %1 folders could not be read and were skipped").arg(outcome.unreadable);
    for (const QString &folder : outcome.missingRoots)
        summary += tr("; the search folder %1 was not found").arg(folder);
    if (outcome.cancelled)
        summary += tr("; the search was cancelled");
    m_progress->setText(summary);

    for (int row = 0; row < outcome.results.size(); ++row) {
        const SearchResult &result = outcome.results[row];
        // Drops the candidate list an earlier search may have left; chosenPath would prefer it to
        // the new outcome.
        m_table->removeCellWidget(row, FoundColumn);
        QTableWidgetItem *use = m_table->item(row, UseColumn);
        QTableWidgetItem *found = m_table->item(row, FoundColumn);
        switch (result.finding) {
        case Finding::NotFound:
            found->setText(tr("not found"));
            use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            use->setCheckState(Qt::Unchecked);
            break;
        case Finding::Found:
            found->setText(result.chosen());
            // A single best candidate is ticked in advance, but the user can untick it.
            use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            use->setCheckState(Qt::Checked);
            break;
        case Finding::Ambiguous: {
            // Never decided silently: the row is used only once a candidate is picked.
            found->setText(QString());
            auto *choice = new QComboBox(m_table);
            choice->setObjectName(QStringLiteral("CandidateChoice"));
            // Index 0 is this placeholder, so candidate k stands at index k + 1 and any index
            // above 0 is a real pick. The candidates follow best first.
            choice->addItem(tr("several candidates"));
            for (const Candidate &candidate : result.candidates)
                choice->addItem(candidate.path);
            m_table->setCellWidget(row, FoundColumn, choice);
            use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            use->setCheckState(Qt::Unchecked);
            // Connected after the items are added, because the first addItem already moves the
            // index from -1 to 0. The captured item stays valid as long as the row keeps it.
            connect(choice, &QComboBox::currentIndexChanged, this, [this, row, use](int index) {
                use->setFlags(index > 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                              Qt::ItemIsUserCheckable
                                        : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // Picking a candidate ticks the row at once; going back to the placeholder unticks
                // it and locks the box again.
                use->setCheckState(index > 0 ? Qt::Checked : Qt::Unchecked);
                previewRow(row);
            });
            break;
        }
        }
    }
    // The current row may have gained or lost its path without the selection moving. With no
    // current row this passes -1, which clears the preview.
    previewRow(m_table->currentRow());
}

// The path a row would be relinked to, whether or not it is ticked; empty when there is none.
QString RelinkDialog::chosenPath(int row) const
{
    // Before the first search the outcome has no results, so every row ends here.
    if (row < 0 || row >= m_outcome.results.size())
        return {};
    // A candidate list exists only in ambiguous rows, for which chosen() is always empty, so the
    // pick must come from the list.
    if (auto *choice = qobject_cast<QComboBox *>(m_table->cellWidget(row, FoundColumn)))
        return choice->currentIndex() > 0 ? choice->currentText() : QString();
    return m_outcome.results[row].chosen();
}

void RelinkDialog::previewRow(int row)
{
    const QString path = chosenPath(row);
    if (path.isEmpty())
        m_preview->clear();
    else
        m_preview->Playmedia(path);
}

// Also ticks rows the user had unticked. Rows not found, or ambiguous without a pick, have no path
// and stay as they are.
void RelinkDialog::acceptAll()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!chosenPath(row).isEmpty())
            m_table->item(row, UseColumn)->setCheckState(Qt::Checked);
    }
}

// A row counts only with both a path and a tick. With one row found and ticked, one found but
// unticked and one ambiguous without a pick, the result holds a single entry.
RelinkChoices RelinkDialog::choices() const
{
    RelinkChoices chosen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString path = chosenPath(row);
        if (!path.isEmpty() && m_table->item(row, UseColumn)->checkState() == Qt::Checked)
            chosen.insert(m_missing[row].path, path);
    }
    return chosen;
}

// Sets every control from the flag and the folder count, so it can be called at any time to
// refresh them. Close is left alone and works during a search.
void RelinkDialog::setSearching(bool searching)
{
    m_addFolder->setEnabled(!searching);
    m_search->setEnabled(!searching && m_folders->count() > 0);
    m_cancelSearch->setVisible(searching);
    m_acceptAll->setEnabled(!searching);
    m_apply->setEnabled(!searching);
    // Locked during a search because the rows still show the last outcome, and a pick made now
    // would be replaced by the next.
    m_table->setEnabled(!searching);
}

} // namespace tessary
