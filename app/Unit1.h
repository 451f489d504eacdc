// The main window: the header strip, the status line and the tab control
// with the review, the report and the log. It owns the loaded collection
// (LoadedCollection) and wires the controls to the flows that open,
// migrate, pack, unpack and relink it; it shows what they did.
#pragma once

#include "analysis/LoadedCollection.h"
#include "analysis/StatusLine.h"
#include "app/StatusLineLabel.h"
#include "app/WindowServices.h"
#include "flows/MigrationFlow.h"
#include "relink/Relinking.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QTabWidget;
class QWidget;

namespace tessary {

class CollectionOpenJob;
class HeaderStrip;
class LivePanel;
class LogTab;
class MigrationController;
class MigrationQuestions;
class OpenItemTab;
class ReportTab;
class ReviewModel;
class StartPage;
struct MovedUnpackOutcome;
struct OpenedWithReport;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Small enough for a 1366 by 768 screen and for 1920 by 1080 at a scale
    // of 2, with the frame and a task bar; below what the controls need, the
    // content scrolls.
    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 450;

    explicit TForm1(WindowServices services = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    LoadedCollection &loadedCollection() const { return *m_loaded; }
    const Catalogue &catalogue() const { return m_loaded->catalogue(); }
    const HeldText &JSONfile() const { return m_loaded->text(); }
    // Full path of the loaded file, as the open dialog gave it.
    const QString &openedFileName() const { return m_loaded->path(); }
    // The folder the open dialog starts in: the first collection folder found.
    QString initialFolder() const { return m_paths.openDialogFolder(); }
    // Where new collections made from the loaded one are saved: the
    // collection folder it came from, else initialFolder().
    QString saveFolder() const { return m_paths.saveFolderFor(m_loaded->path()); }
    PathStyle pathStyle() const { return m_paths.style; }

    ReviewModel &reviewModel() const { return *m_reviewModel; }
    OpenItemTab *openItemTab() const { return m_openItem; }
    // The first tab, "Scene collections", for the window's whole life; it
    // cannot be chosen while an analysis or a migration runs.
    StartPage *startPage() const { return m_startPage; }
    ReportTab *reportTab() const { return m_reportTab; }
    HeaderStrip *headerStrip() const { return m_header; }
    QTabWidget *MainTabControl() const { return m_mainTabControl; }
    // The "Log" tab's page.
    LogTab *Logging() const { return m_logging; }
    MigrationController &migration() const { return *m_migration; }
    UserDialogs &dialogs() const { return *m_dialogs; }

    // True while an open-and-analyse runs in the background.
    bool isAnalysing() const;
    // True from a migration's start until "Close" on the "Log" tab.
    bool inMigrationState() const
    {
        return m_loaded->state() == LoadedCollection::State::Migrating;
    }
    // Opens and analyses a file handed over from outside (the command line,
    // a drop, the start page) as the open button does. Refused, like the
    // button, while an analysis or a migration runs.
    bool openPath(const QString &path);
    // The status line's text and whether the last analysis succeeded.
    QString statusText() const;
    bool analysisOk() const { return m_loaded->isAnalysed(); }
    // Whether the last open read its file and analysed it; a file that could
    // not be read leaves the collection before it loaded, and analysisOk()
    // speaks of that one.
    bool lastOpenOk() const { return m_loaded->readFailure().isEmpty() && analysisOk(); }
    // Blocks until a running analysis has been applied to the window, its
    // report included.
    void waitForAnalysis();

    // The page "  Buy me a coffee" opens; the button is hidden while it is
    // empty. The build's TESSARY_DONATION_ADDRESS at start.
    void setDonationAddress(const QString &address);
    const QString &donationAddress() const { return m_donationAddress; }

public slots:
    void Button1Click();
    void Button2Click();
    void ErrortimerTimer();
    void MigrateButtonClick();
    // "Pack for another computer...": the migration into a bundle folder.
    void PackButtonClick();
    // "Unpack a moved collection...": the loaded packed collection with this
    // computer's paths, saved beside the user's others and opened.
    void UnpackButtonClick();
    // "Locate missing files...": the search dialog; its accepted choices
    // rewrite the held text and the collection is analysed again.
    void LocateButtonClick();
    // "Save as new collection": the relinked text beside the user's others.
    void SaveRelinkedButtonClick();
    // "Close" on the "Log" tab: leaves the migration state.
    void Button4Click();

signals:
    void analysisApplied();

protected:
    // Closing while a migration runs asks first, then stops it after its
    // current file and waits, so no copy is left half-written.
    void closeEvent(QCloseEvent *event) override;
    // Once the window is on screen, the preview's media back-end is started
    // in the background of the user's first look, not at the first video.
    void showEvent(QShowEvent *event) override;
    // A dropped .json or .bak file is opened as the open button would.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    QWidget *buildStatusStrip(QWidget *parent);
    // An arrived analysis is shown a step per turn of the event loop, each
    // with its own paint: the rows the collection took, then the caption and
    // the state, then the report, the folder list and the status.
    void queueApplying(const OpenedWithReport &result);
    void applyStep();
    void applyOpened(const OpenedWithReport &result);
    void finishApplying();
    void showRefusal();
    void enableKeyboardPress();
    // The analysis' line: red and blinking while items are missing.
    void showAnalysisStatus(const StatusLine &status, const QString &details = {});
    // details: what the tool tip adds (a folder, a whole list).
    void showMessage(const QString &text, StatusLineLabel::Tone tone, bool blinking = false,
                     const QString &details = {});
    // What a finished migration, pack or stop did, in words.
    void showMigrationResult(const MigrationOutcome &outcome);
    // False when the user keeps a relink that is not saved yet.
    bool mayLeaveUnsavedRelink();
    void showAbout();
    void showLoadedState(LoadedCollection::State state);
    void showCurrentTab(int tabIndex);
    // The review, the report and the log: hidden until a collection is opened.
    void showReviewTabs(bool shown);
    bool reviewTabsShown() const;
    // On the start page the strip is shown only while it says something.
    void updateStatusStrip();
    void enterMigrationState();
    void applyRelink(const RelinkChoices &choices);
    void startMigration(MigrationKind kind, const QString &archiveFile = {});
    // False when the user kept the loaded collection or it could not start.
    bool openFile(const QString &path);
    void showOpening(const QString &text);
    // An unpacking's log on the "Log" tab, and what the status line is to
    // say of it after the new collection's analysis.
    void showUnpacked(const MovedUnpackOutcome &moved);
    void updateCollectionButtons();

    std::unique_ptr<UserDialogs> m_dialogs;
    std::unique_ptr<SystemShell> m_shell;
    std::unique_ptr<MigrationQuestions> m_migrationQuestions;
    LoadedCollection *m_loaded = nullptr;
    CollectionOpenJob *m_openJob = nullptr;
    // An analysis that arrived and is not yet wholly shown.
    std::shared_ptr<OpenedWithReport> m_pendingApply;
    bool m_pendingOpened = false; // applyOpened() is still to run for it
    // A timer, not a queued call: a queued call runs in the same pass over
    // the posted events as the step before it and the paints both posted.
    QTimer m_applyStep;

    HostPaths m_paths;
    platform::SystemClock m_systemClock;
    const platform::Clock &m_clock;
    QString m_statusNote;               // shown after the next analysis' status line
    QString m_statusDetails;            // and its tool tip
    bool m_openedFromStartPage = false; // where a file that cannot be read leads back to
    bool m_playerPrepared = false;      // the preview's back-end was started
    bool m_placed = false;              // opened inside its screen's free area
    QString m_donationAddress;
    ReviewModel *m_reviewModel = nullptr;

    HeaderStrip *m_header = nullptr;
    LivePanel *m_livePanel = nullptr;
    QWidget *m_statusStrip = nullptr;
    StatusLineLabel *m_analysisLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QTabWidget *m_mainTabControl = nullptr;
    OpenItemTab *m_openItem = nullptr;
    StartPage *m_startPage = nullptr;
    ReportTab *m_reportTab = nullptr;
    LogTab *m_logging = nullptr;
    MigrationController *m_migration = nullptr;
    QTimer m_errortimer{this}; // a child, so that it can be found by name
    int m_blinksLeft = 0;      // the red count blinks for its first five seconds
};

} // namespace tessary
