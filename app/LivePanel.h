// The live part of the header: whether OBS Studio is running and which
// collection it has open, "Open in OBS Studio now" when that is the loaded
// collection, where OBS Studio's current paths differ from the file ("Use
// what OBS has now"), and sending relinked paths to it ("Apply in OBS Studio
// now"). "Connect to..." asks OBS Studio at an address the user types (the
// password, when that server asks for one, is asked for and handed to the
// link, never kept here). Every conversation runs in the link's own thread; the panel shows
// "Asking OBS Studio..." meanwhile and never waits.
#pragma once

#include "analysis/Catalogue.h"
#include "app/UserDialogs.h"
#include "live/LiveLink.h"
#include "relink/Relinking.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tessary {

class StatusLineLabel;

class LivePanel : public QWidget
{
    Q_OBJECT
public:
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
    // How long to wait for OBS Studio's word that it switched.
    void setSwitchWait(std::chrono::milliseconds wait) { m_switchWait = wait; }
    // Its buttons in reading order, for the window's tab order.
    QList<QWidget *> focusChain() const;
    // Asks OBS Studio again.
    void refresh();

signals:
    // "Use what OBS has now": the loaded text is to take these paths.
    void useObsPaths(const tessary::RelinkChoices &choices);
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
    void applyInObs();
    void switchInObs();
    void onSwitched(SwitchOutcome outcome, const QString &text);
    bool loadedIsRunning() const;
    void showBusy(bool busy);
    void connectElsewhere();
    void connectTyped(const QString &password);
    void setDiffering(const QStringList &names);
    void say(const QString &text);

    LiveLink &m_link;
    UserDialogs &m_dialogs;
    StatusLineLabel *m_statusLabel;
    QLabel *m_openInObsLabel;
    QLabel *m_differencesLabel;
    QPushButton *m_useObsButton;
    QPushButton *m_applyButton;
    QPushButton *m_refreshButton;
    QPushButton *m_switchButton;
    QPushButton *m_connectButton;
    std::optional<ServerAddress> m_typed; // the address the user gave, if any
    bool m_passwordAsked = false;         // for this attempt at m_typed
    bool m_askingPassword = false;
    QStringList m_differing;
    QString m_switchTo; // the saved collection's "name"
    std::chrono::milliseconds m_switchWait{5000};

    QString m_said; // shown whenever nothing is under way
    Catalogue m_loaded;
    bool m_hasLoaded = false;
    LiveSnapshot m_status;
    LiveSnapshot m_snapshot;
    Catalogue m_obsCatalogue;
    RelinkChoices m_fromObs;
    RelinkChoices m_offered;
    bool m_applyPending = false; // the snapshot read is for "Apply in OBS Studio now"
};

} // namespace tessary
