// The live strip under the header: whether OBS Studio is running and which
// collection it has open, whether that is the loaded one, where OBS
// Studio's current paths and the loaded ones part and on whose side ("Use
// what OBS has now", "Apply in OBS Studio now"), the switch to a collection
// this window saved ("Open it in OBS Studio"), and a loaded file saved again
// on disk ("Analyze again"). "Connect to..." asks OBS Studio at an address
// the user types (the password, when that server asks for one, is asked
// for and handed to the link, never kept here).
//
// It follows OBS Studio by itself: a dropped connection is said at once;
// while OBS Studio is not running it is asked again every few seconds
// (never while paused, as during a migration); its events (another
// collection, streaming, changed inputs) bring a new look. Actions on OBS
// Studio's state show only while that state is current, and the state is
// read again before one acts. Every conversation runs in the link's own
// thread; the strip shows "Asking OBS Studio..." meanwhile and never waits.
#pragma once

#include "analysis/Catalogue.h"
#include "app/UserDialogs.h"
#include "live/LiveLink.h"
#include "relink/Relinking.h"

#include <QTimer>
#include <QWidget>
#include <chrono>

class QLabel;
class QPushButton;

namespace tessary {

class StatusLineLabel;

class LivePanel : public QWidget
{
    Q_OBJECT
public:
    // How long the strip waits before asking a stopped OBS Studio again.
    static constexpr std::chrono::milliseconds kPollInterval{3000};

    LivePanel(LiveLink &link, UserDialogs &dialogs, QWidget *parent = nullptr);

    // The collection the window shows now; its "name" is matched with OBS
    // Studio's open collection.
    void setLoadedCollection(const Catalogue &catalogue);
    // Paths the user accepted after "Locate missing files...": offered to
    // the running OBS Studio when it has this collection open.
    void offerChoices(const RelinkChoices &choices);
    // A new collection was saved into OBS Studio's folder as savedFile:
    // "Open it in OBS Studio" asks OBS Studio to switch to it.
    void offerSwitch(const QString &savedFile);
    // The collection offered by offerSwitch is no longer the one just saved.
    void withdrawSwitch();
    // The file offered by offerSwitch; empty when none is.
    const QString &switchFile() const { return m_switchFile; }
    // The loaded collection's file was written again on disk (OBS Studio
    // saved it): said, with "Analyze again", until the next analysis.
    void showFileSaved();
    // How long to wait for OBS Studio's word that it switched.
    void setSwitchWait(std::chrono::milliseconds wait) { m_switchWait = wait; }
    // How often a stopped OBS Studio is asked again.
    void setPollInterval(std::chrono::milliseconds interval) { m_poll.setInterval(interval); }
    // Paused (a migration runs): OBS Studio is not asked again by itself.
    void setPaused(bool paused);
    // Its buttons in reading order, for the window's tab order.
    QList<QWidget *> focusChain() const;
    // Asks OBS Studio again.
    void refresh();

signals:
    // "Use what OBS has now": the loaded text is to take these paths.
    void useObsPaths(const tessary::RelinkChoices &choices);
    // "Analyze again": the loaded file is to be opened and analysed anew.
    void analyseAgain();
    // The "name" of the collection the running OBS Studio has open; empty
    // when it is not running.
    void runningCollectionChanged(const QString &name);
    // The loaded collection's sources whose paths OBS Studio holds otherwise
    // now, each once, in the file's order; empty when none differ, or when
    // OBS Studio does not have this collection open.
    void differingSourcesChanged(const QStringList &names);
    // Whether OBS Studio streams or records now: a preview's sound would be
    // heard on the show.
    void liveChanged(bool onAir);

private:
    void onStatus(const LiveSnapshot &status);
    void onSnapshot(const LiveSnapshot &snapshot);
    void onApplied(const LiveApplyOutcome &outcome);
    void onLost(const QString &text);
    void onEvent(const QString &eventType);
    void applyInObs();
    void useObsNow();
    void switchInObs();
    void onSwitched(SwitchOutcome outcome, const QString &text);
    bool loadedIsRunning() const;
    void showBusy(bool busy);
    void connectElsewhere();
    void connectTyped(const QString &password);
    void setDiffering(const QStringList &names);
    // Hides what speaks of OBS Studio's state, which is not known now.
    void forgetObsState();
    void pollLater();
    void updateActionRow();
    void say(const QString &text);

    LiveLink &m_link;
    UserDialogs &m_dialogs;
    StatusLineLabel *m_statusLabel;
    QLabel *m_openInObsLabel;
    StatusLineLabel *m_differencesLabel;
    StatusLineLabel *m_fileNote;
    QWidget *m_actionRow;
    QPushButton *m_useObsButton;
    QPushButton *m_applyButton;
    QPushButton *m_refreshButton;
    QPushButton *m_switchButton;
    QPushButton *m_connectButton;
    QPushButton *m_analyseButton;
    QTimer m_poll{this};   // asks a stopped OBS Studio again
    QTimer m_reread{this}; // reads the paths again after OBS Studio changed inputs
    bool m_paused = false;
    std::optional<ServerAddress> m_typed; // the address the user gave, if any
    bool m_passwordAsked = false;         // for this attempt at m_typed
    bool m_askingPassword = false;
    QStringList m_differing;
    QString m_switchFile; // the saved collection's file
    QString m_switchTo;   // and its "name"
    std::chrono::milliseconds m_switchWait{5000};

    QString m_said; // shown whenever nothing is under way
    Catalogue m_loaded;
    bool m_hasLoaded = false;
    LiveSnapshot m_status;
    QString m_lastRunning;       // the collection OBS Studio had open when last seen
    RelinkChoices m_offered;     // every choice applied to the loaded collection
    bool m_applyPending = false; // the snapshot read is for "Apply in OBS Studio now"
    bool m_usePending = false;   // ... for "Use what OBS has now"
};

} // namespace tessary
