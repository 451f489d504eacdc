/*
 * Lists the scene collections found in the given folders and asks for one to be opened on a
 * double-click or Enter. A listing runs on a worker thread; when it finishes, the watcher's signal
 * brings the result back to the page's thread, where the table is refilled. Table row and index in
 * m_collections are the same number throughout, which opening, marking and restoring the selection
 * rely on. The loaded path and the running collection's name are remembered, so their marks return
 * after each refill.
 */
#include "app/StartPage.h"

#include "app/RunningCollectionMark.h"
#include "core/PathParts.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tessary {

namespace {

QString folderText(CollectionFolderKind kind)
{
    const QString label = kindLabel(kind);
    // A kind without a label of its own is shown as plain OBS Studio.
    return label.isEmpty() ? QStringLiteral("OBS Studio") : label;
}

QTableWidgetItem *cell(const QString &text, const QString &tip)
{
    auto *item = new QTableWidgetItem(text);
    // Leaving out the editable flag keeps the cell read-only, while its row can still be selected.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(tip);
    return item;
}

} // namespace

StartPage::StartPage(CollectionFolders folders, PathStyle style, QWidget *parent)
    : QWidget(parent), m_folders(std::move(folders)), m_style(style)
{
    setObjectName(QStringLiteral("StartPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    auto *heading = new QLabel(QStringLiteral("Your OBS Studio scene collections"), this);
    heading->setObjectName(QStringLiteral("StartHeading"));
    QFont font = heading->font();
    font.setPixelSize(20);
    heading->setFont(font);
    column->addWidget(heading);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("StartSummary"));
    m_summary->setWordWrap(true);
    QStringList looked;
    // Reads the member, since the parameter was already moved from in the initialiser list.
    for (const CollectionFolder &folder : m_folders)
        looked << folder.path;
    m_summary->setToolTip(looked.join(u'\n'));
    column->addWidget(m_summary);

    m_list = new QTableWidget(0, 4, this);
    m_list->setObjectName(QStringLiteral("CollectionList"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("File"),
                                       QStringLiteral("Folder"), QStringLiteral("Last changed")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(FolderColumn, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(ChangedColumn, QHeaderView::ResizeToContents);
    // Lets the page see the table's key presses before the table handles them.
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    // Without a list to fill the page, this takes the height, so the heading
    // and the summary stay at the top.
    column->addStretch(0);

    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });
    // Connected before the first refresh, so the end of even a very quick listing is noticed. A
    // future that ended without a result must not be asked for one; the page then keeps what it
    // shows.
    connect(&m_listing, &QFutureWatcher<QList<KnownCollection>>::finished, this, [this] {
        if (m_listing.future().resultCount() > 0)
            setCollections(m_listing.result());
    });
    // Comes last because without folders it fills the page at once, which needs the table and the
    // summary in place.
    refresh();
}

// A listing still running holds nothing of the page; its result is dropped.
StartPage::~StartPage() = default;

// Starts a listing and returns at once. The worker gets copies of the folders and the style and so
// never touches the page. Called again during a listing, the watcher follows the new one and the
// older result is dropped.
void StartPage::refresh()
{
    if (m_folders.isEmpty()) {
        setCollections({});
        return;
    }
    // A listing again (the page chosen once more) keeps what it shows until
    // it is done: the first one says it is looking.
    if (!m_listed)
        m_summary->setText(QStringLiteral("Looking for your scene collections\u2026"));
    // Reading a name per file can take a while on a slow disk: not here.
    m_listing.setFuture(QtConcurrent::run(
        [folders = m_folders, style = m_style] { return listKnownCollections(folders, style); }));
}

void StartPage::waitForListing()
{
    m_listing.waitForFinished();
    // The finished signal reaches the watcher as a posted event, so waiting alone would leave the
    // table unfilled. Delivering that event here means setCollections has run before this returns.
    QCoreApplication::sendPostedEvents(&m_listing);
}

void StartPage::setCollections(const QList<KnownCollection> &collections)
{
    // The row the user stood on stays chosen when it is still listed.
    const int before = m_list->currentRow();
    // Taken before m_collections is replaced, as the row number only fits the old list. The path
    // identifies the collection even if it moves to another row.
    const QString chosen =
        before >= 0 && before < int(m_collections.size()) ? m_collections[before].path : QString();
    m_listed = true;
    m_collections = collections;
    // Going through zero rows deletes the old cells with their marks, and the current row with
    // them.
    m_list->setRowCount(0);
    m_list->setRowCount(int(collections.size()));
    const QLocale locale;
    for (int row = 0; row < int(collections.size()); ++row) {
        const KnownCollection &entry = collections[row];
        QString name =
            entry.readable() ? entry.name : QStringLiteral("Unreadable: %1").arg(entry.problem);
        // The suffix becomes part of the cell's text, which the running mark compares as a whole:
        // "Main (backup)" gets no mark when "Main" is running.
        if (entry.backup)
            name += QStringLiteral(" (backup)");
        QTableWidgetItem *nameCell = cell(name, entry.path);
        if (!entry.readable() || entry.backup) {
            QFont font = nameCell->font();
            font.setItalic(true);
            nameCell->setFont(font);
        }
        m_list->setItem(row, NameColumn, nameCell);
        m_list->setItem(row, FileColumn, cell(entry.fileName, entry.path));
        m_list->setItem(row, FolderColumn, cell(folderText(entry.folderKind), entry.path));
        m_list->setItem(row, ChangedColumn,
                        cell(locale.toString(entry.lastChange, QLocale::ShortFormat), entry.path));
    }
    // Both marks need the filled table; markLoaded uses the cells of every column without checking
    // for null.
    markLoaded();
    markRunningCollection(*m_list, NameColumn, m_runningName);
    m_list->setVisible(!collections.isEmpty());
    if (m_folders.isEmpty() && collections.isEmpty()) {
        m_summary->setText(QStringLiteral(
            "No OBS Studio scene collection folder was found for this user. \"Open & analyze "
            "OBS JSON file\" opens a collection from anywhere."));
    } else if (collections.isEmpty()) {
        m_summary->setText(QStringLiteral(
            "The OBS Studio scene collection folders hold no collection. \"Open & analyze OBS "
            "JSON file\" opens one from anywhere."));
    } else {
        m_summary->setText(QStringLiteral(
            "Double-click a collection or press Enter to open and analyze it. \"Open & analyze "
            "OBS JSON file\" opens any other file."));
        // Row 0 is the fallback when nothing was chosen or the chosen path is gone. A collection
        // that moved from row 2 to row 4 is found again at 4.
        int current = 0;
        for (int row = 0; row < int(collections.size()) && !chosen.isEmpty(); ++row) {
            if (collections[row].path == chosen)
                current = row;
        }
        m_list->setCurrentCell(current, NameColumn);
        // Enter opens the newest (or the one chosen before) at once.
        if (isVisible())
            m_list->setFocus(Qt::OtherFocusReason);
    }
}

// Remembers the path for later listings too; it need not be in the table yet.
void StartPage::setLoadedPath(const QString &path)
{
    m_loadedPath = path;
    markLoaded();
}

void StartPage::setRunningCollection(const QString &name)
{
    m_runningName = name;
    markRunningCollection(*m_list, NameColumn, m_runningName);
}

// Sets bold on the loaded collection's row and takes it off all others; an empty path leaves no
// row bold. Upper and lower case are compared as the path style demands.
void StartPage::markLoaded()
{
    for (int row = 0; row < int(m_collections.size()); ++row) {
        const bool loaded =
            !m_loadedPath.isEmpty() &&
            m_collections[row].path.compare(m_loadedPath, fileNameCase(m_style)) == 0;
        for (int column = NameColumn; column <= ChangedColumn; ++column) {
            QTableWidgetItem *item = m_list->item(row, column);
            // Starting from the cell's present font keeps the italics of backups and unreadable
            // files.
            QFont font = item->font();
            font.setBold(loaded);
            item->setFont(font);
        }
    }
}

bool StartPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Covers the main Enter key and the one on the number pad. Without a current row the key
        // goes on to the usual handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentRow() >= 0) {
            openRow(m_list->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StartPage::openRow(int row)
{
    // A row outside the list is ignored; otherwise the request carries the path, not the shown
    // name.
    if (row >= 0 && row < int(m_collections.size()))
        emit openRequested(m_collections[row].path);
}

} // namespace tessary
