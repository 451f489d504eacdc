// The "Open and analyze" tab: the exclusion column and the review list over
// the preview and the migration area, and the review's behaviour: marking
// items, previewing the selected row and opening it through the shell.
#pragma once

#include "core/PathStyle.h"
#include "review/PreviewPane.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tessary {

class DrawnSplitter;
class ExclusionPanel;
class MigrationArea;
class ReviewListView;
class ReviewModel;
class SystemShell;
struct AnalysisReport;

class OpenItemTab : public QWidget
{
    Q_OBJECT
public:
    // model, shell: owned by the window; they outlive the tab. style: how
    // the catalogue's disk paths are spelled.
    OpenItemTab(ReviewModel &model, SystemShell &shell, PreviewPictures pictures, PathStyle style,
                QWidget *parent = nullptr);

    ReviewListView *MasterListBox() const { return m_masterListBox; }
    PreviewPane *preview() const { return m_preview; }
    QPushButton *MigrateButton() const;
    QPushButton *LocateButton() const;
    QPushButton *PackButton() const;
    QPushButton *UnpackButton() const;
    QPushButton *SaveRelinkedButton() const;
    // "Show missing only" above the list.
    QCheckBox *ShowMissingOnly() const { return m_showMissingOnly; }
    // Beside the filter: says when the system could not open an item.
    QLabel *itemActionStatus() const { return m_itemActionStatus; }

    // Shows the folder and type lists of a report.
    void showReportLists(const AnalysisReport &report);
    // While an analysis runs nothing here may read or change the catalogue.
    void setAnalysing(bool running);
    void setMigrationAllowed(bool allowed);
    // Stops playback, hides the video area and clears the selection, in
    // that order, so that no row is read for the empty selection.
    void releaseSelection();

public slots:
    // Shows only the missing items in the list, or all of them again.
    void setMissingOnly(bool on);
    void Button3Click();
    void Button7Click();
    void FolderlistClick(const QString &folder);
    void MasterListBoxChange();
    void OpenFileMenueClick();
    void OpenDirMenueClick();

private:
    void showFolderStates();
    void clearHiddenPreview(int first, int last);

    ReviewModel &m_model;
    PathStyle m_style;
    SystemShell &m_shell;
    ExclusionPanel *m_exclusions;
    QCheckBox *m_showMissingOnly;
    QLabel *m_itemActionStatus;
    ReviewListView *m_masterListBox;
    PreviewPane *m_preview;
    MigrationArea *m_migrationArea;
    bool m_migrationAllowed = false;
    bool m_analysing = false;
};

} // namespace tessary
