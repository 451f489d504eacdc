/*
 * Builds the review tab and carries out what the user does in it. Selections, menu actions and
 * folder clicks arrive as signals from the child widgets, are answered by reading or changing the
 * shared model, and end in the preview, the shell or the status label. Folder check states flow
 * the other way: they are counted anew from the catalogue whenever the model signals a change.
 * Catalogue entries are numbered from 1 here while model rows start at 0, so the two differ by one
 * wherever they meet. The migrate and pack buttons depend on two remembered flags, which may be
 * set in either order.
 */
#include "app/OpenItemTab.h"

#include "analysis/Catalogue.h"
#include "app/DrawnSplitter.h"
#include "app/MigrationArea.h"
#include "app/StatusLineLabel.h"
#include "app/SystemShell.h"
#include "core/PathParts.h"
#include "report/AnalysisReport.h"
#include "review/ExclusionPanel.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "review/ReviewSortProxy.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessary {

namespace {

// The review list, with the filter and the status of the item actions
// above it.
QWidget *listColumn(QCheckBox *filter, QLabel *status, QWidget *list, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(5, 2, 5, 5);
    layout->setSpacing(2);
    auto *above = new QHBoxLayout;
    above->setSpacing(12);
    above->addWidget(filter, 0);
    above->addWidget(status, 1);
    // The filter and the status label may come without a parent; adding their row to the box's
    // layout makes them children of the box, which then owns them.
    layout->addLayout(above);
    layout->addWidget(list, 1);
    return box;
}

// Shares of the tab's height and of the extra height when the window grows:
// the list takes the larger part, the preview and migration area keep theirs.
constexpr int kListShare = 2;
constexpr int kPreviewShare = 1;

} // namespace

// The model and the shell are kept as references and never deleted here. The rest is built from
// the outside in: the vertical splitter, its two horizontal ones, then their contents. Connections
// come last, when the widgets they name exist.
OpenItemTab::OpenItemTab(ReviewModel &model, SystemShell &shell, PreviewPictures pictures,
                         PathStyle style, QWidget *parent)
    : QWidget(parent), m_model(model), m_style(style), m_shell(shell)
{
    setObjectName(QStringLiteral("OpenItem"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto *rows = new DrawnSplitter(Qt::Vertical, QStringLiteral("Splitter3"),
                                   QStringLiteral("Rectangle2"), 12, this);
    column->addWidget(rows);

    auto *layout6 = new DrawnSplitter(Qt::Horizontal, QStringLiteral("Splitter1"),
                                      QStringLiteral("Rectangle4"), 5, rows);
    layout6->setObjectName(QStringLiteral("Layout6"));
    m_exclusions = new ExclusionPanel(layout6);
    m_showMissingOnly = new QCheckBox(QStringLiteral("S&how missing only"));
    m_showMissingOnly->setObjectName(QStringLiteral("ShowMissingOnly"));
    m_itemActionStatus = new StatusLineLabel;
    m_itemActionStatus->setObjectName(QStringLiteral("ItemActionStatus"));
    m_masterListBox = new ReviewListView;
    m_masterListBox->setReviewModel(&m_model);
    layout6->addSide(m_exclusions, 0);
    layout6->addSide(listColumn(m_showMissingOnly, m_itemActionStatus, m_masterListBox, layout6),
                     1);
    layout6->setSizes({241, 851});

    auto *layout5 = new DrawnSplitter(Qt::Horizontal, QStringLiteral("Splitter2"),
                                      QStringLiteral("Rectangle3"), 5, rows);
    layout5->setObjectName(QStringLiteral("Layout5"));
    layout5->setContentsMargins(12, 0, 12, 12);
    m_preview = new PreviewPane(std::move(pictures), layout5);
    m_preview->setPathStyle(style);
    m_migrationArea = new MigrationArea(layout5);
    layout5->addSide(m_preview, 0);
    layout5->addSide(m_migrationArea, 1);
    layout5->setSizes({615, 450});

    rows->addSide(layout6, kListShare);
    rows->addSide(layout5, kPreviewShare);
    rows->setSizes({400 * kListShare, 400 * kPreviewShare});

    // Reading order: the exclusion column, the filter, the list, then the
    // migrate button.
    setTabOrder(m_exclusions->includeAllButton(), m_exclusions->excludeAllButton());
    // Each call places its second widget right after its first, so the calls have to run in
    // reading order to form one chain.
    setTabOrder(m_exclusions->excludeAllButton(), m_exclusions->Folderlist());
    setTabOrder(m_exclusions->Folderlist(), m_showMissingOnly);
    setTabOrder(m_showMissingOnly, m_masterListBox);
    setTabOrder(m_masterListBox, MigrateButton());

    connect(m_exclusions, &ExclusionPanel::Button3Click, this, &OpenItemTab::Button3Click);
    connect(m_exclusions, &ExclusionPanel::Button7Click, this, &OpenItemTab::Button7Click);
    connect(m_exclusions, &ExclusionPanel::FolderlistClick, this, &OpenItemTab::FolderlistClick);
    connect(m_masterListBox, &ReviewListView::MasterListBoxChange, this,
            &OpenItemTab::MasterListBoxChange);
    connect(m_masterListBox->OpenFileMenue(), &QAction::triggered, this,
            &OpenItemTab::OpenFileMenueClick);
    connect(m_masterListBox->OpenDirMenue(), &QAction::triggered, this,
            &OpenItemTab::OpenDirMenueClick);
    connect(m_showMissingOnly, &QCheckBox::toggled, this, &OpenItemTab::setMissingOnly);
    // The range is in the proxy's rows, not in catalogue numbers, and the parent index is ignored
    // because the list is treated as flat.
    connect(m_masterListBox->proxy(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { clearHiddenPreview(first, last); });
    // Changes to the marks need no update of the folder boxes where they are made: the model's own
    // signals lead there.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &OpenItemTab::showFolderStates);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &OpenItemTab::showFolderStates);
    // Starts with migrating and packing disabled. It reaches into the migration area, so it cannot
    // run before that is created.
    setMigrationAllowed(false);
}

QPushButton *OpenItemTab::MigrateButton() const
{
    return m_migrationArea->MigrateButton();
}

QPushButton *OpenItemTab::LocateButton() const
{
    return m_migrationArea->LocateButton();
}

QPushButton *OpenItemTab::PackButton() const
{
    return m_migrationArea->PackButton();
}

QPushButton *OpenItemTab::UnpackButton() const
{
    return m_migrationArea->UnpackButton();
}

QPushButton *OpenItemTab::SaveRelinkedButton() const
{
    return m_migrationArea->SaveRelinkedButton();
}

void OpenItemTab::showReportLists(const AnalysisReport &report)
{
    m_exclusions->setFolders(report.Folderlist);
    m_migrationArea->setTypes(report.Typelist);
    // Has to follow setFolders, because the states are worked out for the folders the panel holds
    // at that moment.
    showFolderStates();
}

// Derives each folder's check state from the marks of its items. One pass over the catalogue
// counts items and excluded items per folder, and the counts then decide: 4 of 4 excluded is
// checked, 1 of 4 partially checked, 0 of 4 unchecked.
void OpenItemTab::showFolderStates()
{
    const QStringList folders = m_exclusions->folders();
    if (folders.isEmpty())
        return;
    // Maps a folder to its position in the panel, so each item finds its counters by one lookup
    // instead of a search through the folder list.
    QHash<QString, int> entryOf;
    for (int i = 0; i < folders.size(); ++i)
        entryOf.insert(folders[i], i);
    QVector<int> items(folders.size(), 0);
    QVector<int> excluded(folders.size(), 0);
    for (const TSource &row : m_model.catalogue().SourceList) {
        const auto entry = entryOf.constFind(folderPart(row.Filename, m_style));
        // An entry whose folder is not in the panel's list counts for nothing.
        if (entry == entryOf.cend())
            continue;
        ++items[*entry];
        if (row.ExludeFromMigration)
            ++excluded[*entry];
    }
    QVector<Qt::CheckState> states(folders.size(), Qt::Unchecked);
    for (int i = 0; i < folders.size(); ++i) {
        // A folder without items also has no excluded ones. It stays unchecked, although its two
        // counts are equal.
        if (excluded[i] > 0)
            states[i] = excluded[i] == items[i] ? Qt::Checked : Qt::PartiallyChecked;
    }
    m_exclusions->setFolderStates(states);
}

void OpenItemTab::clearHiddenPreview(int first, int last)
{
    // A row the filter hides shows no preview.
    const QModelIndexList selected = m_masterListBox->selectionModel()->selectedRows();
    // Both ends of the range belong to it. Only the first selected row is compared.
    if (!selected.isEmpty() && selected.constFirst().row() >= first &&
        selected.constFirst().row() <= last)
        m_preview->clear();
}

// Locks the review while an analysis runs. The flag is kept so that setMigrationAllowed can be
// called meanwhile: permission given during a run leaves the buttons disabled, and the call with
// false at the end enables them. The locate, unpack and save buttons are not touched here.
void OpenItemTab::setAnalysing(bool running)
{
    m_analysing = running;
    m_exclusions->includeAllButton()->setEnabled(!running);
    m_exclusions->excludeAllButton()->setEnabled(!running);
    m_exclusions->Folderlist()->setEnabled(!running);
    m_showMissingOnly->setEnabled(!running);
    m_masterListBox->setEnabled(!running);
    MigrateButton()->setEnabled(!running && m_migrationAllowed);
    PackButton()->setEnabled(!running && m_migrationAllowed);
}

// Stores the permission even while an analysis runs, as setAnalysing reads it again when the run
// ends. A button is enabled only if both conditions hold.
void OpenItemTab::setMigrationAllowed(bool allowed)
{
    m_migrationAllowed = allowed;
    MigrateButton()->setEnabled(!m_analysing && allowed);
    PackButton()->setEnabled(!m_analysing && allowed);
}

void OpenItemTab::releaseSelection()
{
    m_preview->stopPlayback();
    // The current row goes too, or the view would select a neighbour of a
    // row that a filter hides.
    m_masterListBox->selectionModel()->clear();
}

// Serves the check box and callers in code alike. When the box differs from the wanted state, it
// is only switched, and its toggled signal calls this again; on that second pass the states agree
// and the list is filtered. A click by the user has already switched the box, so it filters at
// once.
void OpenItemTab::setMissingOnly(bool on)
{
    // A selected row that the filter hides stops its preview first.
    const int selected = m_masterListBox->selectedSourceRow();
    // Valid items are the ones this filter hides. Number 0 or below is not taken as a selected
    // row, since items start at 1.
    if (on && selected > 0 && m_model.catalogue().SourceList[selected].Valid) {
        releaseSelection();
        m_preview->clear();
    }
    if (m_showMissingOnly->isChecked() != on)
        m_showMissingOnly->setChecked(on); // comes back here through toggled
    else
        m_masterListBox->setMissingOnly(on);
}

void OpenItemTab::Button3Click()
{
    m_model.setAllExcluded(false);
}

void OpenItemTab::Button7Click()
{
    m_model.setAllExcluded(true);
}

// Toggles a whole folder, judged by all its items before any is changed. With 2 of 3 items
// excluded the click excludes the third as well; the next click finds all 3 excluded and includes
// them again.
void OpenItemTab::FolderlistClick(const QString &folder)
{
    // The first click excludes the folder's items; a click on a folder whose
    // items are all excluded includes them again.
    QVector<int> rows;
    // Starts true and turns false at the first included item. Without any item it would stay true,
    // hence the check for empty rows further down.
    bool allExcluded = true;
    const auto &list = m_model.catalogue().SourceList;
    // The upper end is included: item n is catalogue entry n but model row n - 1, which is why the
    // index below subtracts one.
    for (int n = 1; n <= m_model.catalogue().SourceCount(); ++n) {
        if (folderPart(list[n].Filename, m_style) != folder)
            continue;
        rows << n;
        allExcluded = allExcluded && list[n].ExludeFromMigration;
    }
    if (!rows.isEmpty() && allExcluded) {
        for (int n : rows)
            m_model.setData(m_model.index(n - 1, ReviewModel::ExcludeColumn), Qt::Unchecked,
                            Qt::CheckStateRole);
    } else {
        m_model.excludeFolder(folder, m_style);
    }
    // The focus leaves the folder list after either outcome.
    m_exclusions->includeAllButton()->setFocus();
}

void OpenItemTab::MasterListBoxChange()
{
    // The selection is handed to the model even when no row is selected; a null result then ends
    // the work, and the status text and menu entries stay as they were.
    const TSource *row = m_model.selectItem(m_masterListBox->selectedSourceRow());
    if (!row)
        return; // no row, so nothing to read
    // A failure message belongs to the item it was shown for, so another selection removes it.
    m_itemActionStatus->clear();
    // A missing file has nothing to open; its folder still opens.
    m_masterListBox->OpenFileMenue()->setEnabled(!row->IsDirectory && row->Valid);
    m_preview->previewWhenSettled(row->Filename);
}

void OpenItemTab::OpenFileMenueClick()
{
    const QString &path = m_model.catalogue().SelectedItemPath;
    // Without a selected item the action does nothing and leaves the status text alone.
    if (path.isEmpty())
        return;
    // Success also clears the message of an earlier failed attempt.
    if (m_shell.openItem(path))
        m_itemActionStatus->clear();
    else
        m_itemActionStatus->setText(QStringLiteral("The system could not open %1").arg(path));
}

void OpenItemTab::OpenDirMenueClick()
{
    const QString &path = m_model.catalogue().SelectedItemPath;
    if (path.isEmpty())
        return;
    // The folder is split off by the catalogue's path style rather than by the rules of the system
    // the program runs on. The shell receives the item's path as well as its folder.
    const QString folder = folderPart(path, m_style);
    if (m_shell.openItemFolder(path, folder))
        m_itemActionStatus->clear();
    else
        m_itemActionStatus->setText(
            QStringLiteral("The system could not open the folder of %1").arg(path));
}

} // namespace tessary
