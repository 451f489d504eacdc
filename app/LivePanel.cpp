/*
 * Runs the live strip on answers that arrive later: a request goes to the link, and the link's
 * signals bring the result to onStatus(), onSnapshot(), onApplied() or onSwitched(). A status that
 * names the loaded collection leads to a snapshot, and comparing that with the loaded rows decides
 * which labels and buttons show. Applying or taking paths first sets a pending flag and reads a
 * new snapshot; onSnapshot() uses up the flag and acts on the fresh data. A lost connection clears
 * the flags and the known state, then polling takes over.
 */
#include "app/LivePanel.h"

#include "analysis/CollectionName.h"
#include "app/LiveComparison.h"
#include "app/StatusLineLabel.h"
#include "app/UserDialogs.h"
#include "live/LiveSnapshot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace tessary {

namespace {

// OBS Studio's events that change what the strip says of it.
bool changesStatus(const QString &eventType)
{
    return eventType == QLatin1String("CurrentSceneCollectionChanged") ||
           eventType == QLatin1String("StreamStateChanged") ||
           eventType == QLatin1String("RecordStateChanged");
}

// onEvent() answers these with a delayed snapshot instead of a new status, since the open
// collection stays the same. A filter's settings count as well as an input's.
bool changesPaths(const QString &eventType)
{
    return eventType == QLatin1String("InputSettingsChanged") ||
           eventType == QLatin1String("InputCreated") ||
           eventType == QLatin1String("InputRemoved") ||
           eventType == QLatin1String("InputNameChanged") ||
           eventType == QLatin1String("SourceFilterSettingsChanged");
}

// OBS Studio not there (yet), or gone: looked for again. A refused password
// or an old OBS Studio is not asked again by itself, which would only ask the
// user for the password over and over.
bool mayStartLater(ObsError error)
{
    // An error that is not listed here ends the polling until something else calls refresh().
    switch (error) {
    case ObsError::NotRunning:
    case ObsError::ServerOff:
    case ObsError::Dropped:
    case ObsError::TimedOut:
    case ObsError::Other:
        return true;
    default:
        return false;
    }
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The link and the dialogs are held by reference and must outlive the panel. Widgets belong to
// their Qt parents, so none is deleted by hand.
LivePanel::LivePanel(LiveLink &link, UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_link(link), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("LivePanel"));
    // Without this attribute a QWidget subclass does not paint a background set by a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 3, 12, 3);
    column->setSpacing(3);

    // First row: what OBS Studio said, with the room the rest leaves; a
    // sentence longer than that ends in "…" and shows whole in its tool tip.
    auto *first = new QHBoxLayout;
    m_statusLabel = new StatusLineLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("LiveStatusLabel"));
    m_refreshButton =
        button(QStringLiteral("Ask OBS Studio a&gain"), QStringLiteral("LiveRefreshButton"), this);
    m_connectButton =
        button(QStringLiteral("Co&nnect to..."), QStringLiteral("LiveConnectButton"), this);
    m_connectButton->setToolTip(
        QStringLiteral("Ask OBS Studio on another computer or port (otherwise only 127.0.0.1 "
                       "is asked)"));
    first->addWidget(m_statusLabel, 1);
    first->addWidget(m_refreshButton);
    first->addWidget(m_connectButton);
    column->addLayout(first);

    // Second row, shown while it has something: what holds for the loaded
    // collection in OBS Studio now, and what can be done about it.
    m_actionRow = new QWidget(this);
    m_actionRow->setObjectName(QStringLiteral("LiveActions"));
    auto *second = new QHBoxLayout(m_actionRow);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(16); // the facts apart, read one by one
    m_openInObsLabel = new QLabel(
        QStringLiteral("%1 OBS Studio has this collection open").arg(QChar(0x2713)), m_actionRow);
    m_openInObsLabel->setObjectName(QStringLiteral("OpenInObsLabel"));
    m_differencesLabel = new StatusLineLabel(m_actionRow);
    m_differencesLabel->setObjectName(QStringLiteral("LiveDifferencesLabel"));
    m_fileNote = new StatusLineLabel(m_actionRow);
    m_fileNote->setObjectName(QStringLiteral("LiveFileNote"));
    m_useObsButton = button(QStringLiteral("Use &what OBS has now"),
                            QStringLiteral("UseObsNowButton"), m_actionRow);
    m_applyButton = button(QStringLiteral("Appl&y in OBS Studio now"),
                           QStringLiteral("ApplyInObsButton"), m_actionRow);
    m_switchButton = button(QStringLiteral("Open it in OBS Stu&dio"),
                            QStringLiteral("OpenItInObsButton"), m_actionRow);
    m_analyseButton =
        button(QStringLiteral("&Analyze again"), QStringLiteral("AnalyseAgainButton"), m_actionRow);
    second->addWidget(m_openInObsLabel);
    second->addWidget(m_differencesLabel, 1);
    second->addWidget(m_useObsButton);
    second->addWidget(m_applyButton);
    second->addWidget(m_switchButton);
    second->addWidget(m_fileNote, 1);
    second->addWidget(m_analyseButton);
    // Hidden one by one, because a child that was never hidden explicitly would appear together
    // with the row.
    for (QWidget *w : m_actionRow->findChildren<QWidget *>())
        w->setVisible(false);
    column->addWidget(m_actionRow);

    m_poll.setObjectName(QStringLiteral("LivePollTimer"));
    // Single shot, so a slow answer cannot let questions pile up: the next wait starts when a
    // failed status has come in.
    m_poll.setSingleShot(true);
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_paused && !m_link.busy())
            m_link.readStatus();
    });
    // Another start() sets the wait back to its full length: events at 0, 100 and 250 ms give one
    // read at about 550 ms.
    m_reread.setSingleShot(true);
    m_reread.setInterval(300); // a change often comes as several events
    connect(&m_reread, &QTimer::timeout, this, [this] {
        // Checked when the timer fires, since the collection may have changed during the wait. A
        // pending apply or use already has a fresh read on its way.
        if (loadedIsRunning() && !m_applyPending && !m_usePending)
            m_link.readSnapshot();
    });

    connect(&m_link, &LiveLink::busyChanged, this, &LivePanel::showBusy);
    connect(&m_link, &LiveLink::statusRead, this, &LivePanel::onStatus);
    connect(&m_link, &LiveLink::snapshotRead, this, &LivePanel::onSnapshot);
    connect(&m_link, &LiveLink::applied, this, &LivePanel::onApplied);
    connect(&m_link, &LiveLink::switched, this, &LivePanel::onSwitched);
    // The error code is dropped here; onLost() records ObsError::Dropped whatever the cause.
    connect(&m_link, &LiveLink::connectionLost, this,
            [this](ObsError, const QString &text) { onLost(text); });
    connect(&m_link, &LiveLink::obsEvent, this, &LivePanel::onEvent);
    connect(m_refreshButton, &QPushButton::clicked, this, &LivePanel::refresh);
    connect(m_useObsButton, &QPushButton::clicked, this, &LivePanel::useObsNow);
    connect(m_applyButton, &QPushButton::clicked, this, &LivePanel::applyInObs);
    connect(m_switchButton, &QPushButton::clicked, this, &LivePanel::switchInObs);
    connect(m_connectButton, &QPushButton::clicked, this, &LivePanel::connectElsewhere);
    connect(m_analyseButton, &QPushButton::clicked, this, &LivePanel::analyseAgain);
    // Comes last, when the connections above are in place to receive the busy signal and the
    // answer.
    refresh();
}

QList<QWidget *> LivePanel::focusChain() const
{
    return {m_refreshButton, m_connectButton, m_useObsButton,
            m_applyButton,   m_switchButton,  m_analyseButton};
}

// The busy check holds for a click on the button. Calls from other methods go on to the link even
// while it is busy, since they follow a change such as a newly loaded collection.
void LivePanel::refresh()
{
    // Stays pressable (and in the tab order) while OBS Studio is asked; a
    // question already under way is not asked twice.
    if (m_link.busy() && sender() == m_refreshButton)
        return;
    // A poll still waiting would otherwise repeat this question shortly after.
    m_poll.stop();
    m_link.readStatus();
}

void LivePanel::setPaused(bool paused)
{
    // Set before pollLater(), which reads it and would start nothing on resuming. Polling is taken
    // up again if the last status was a failure worth retrying.
    m_paused = paused;
    if (paused)
        m_poll.stop();
    else if (!m_status.ok() && mayStartLater(m_status.error))
        pollLater();
}

void LivePanel::pollLater()
{
    // A failure during a pause starts no timer; setPaused(false) finds it in m_status and calls
    // this again.
    if (!m_paused)
        m_poll.start();
}

void LivePanel::showBusy(bool busy)
{
    m_statusLabel->setText(busy ? QStringLiteral("Asking OBS Studio...") : m_said);
    // m_refreshButton is left out, so refresh() checks for a busy link itself. m_analyseButton
    // merely emits a signal and needs no link.
    for (QPushButton *b : {m_applyButton, m_useObsButton, m_switchButton, m_connectButton})
        b->setEnabled(!busy);
}

// Call this after showing or hiding anything in the row, or an empty row may stay open or a filled
// one closed.
void LivePanel::updateActionRow()
{
    bool any = false;
    // isHidden() tells what was set on the child itself. isVisible() is false for every child of a
    // hidden row, so with it the row could not come back.
    for (QWidget *w : m_actionRow->findChildren<QWidget *>())
        any = any || !w->isHidden();
    m_actionRow->setVisible(any);
}

void LivePanel::connectElsewhere()
{
    if (m_link.busy())
        return;
    // The address typed last is offered again; before that, the local machine.
    const std::optional<ServerAddress> address = m_dialogs.chooseServerAddress(
        this, QStringLiteral("Connect to OBS Studio"),
        m_typed.value_or(ServerAddress{QStringLiteral("127.0.0.1"), 4455}));
    // A cancelled dialog, an empty host or port 0 leaves the former address in use.
    if (!address || address->host.isEmpty() || address->port == 0)
        return;
    m_typed = address;
    // A new address starts a new attempt, so a password given for the former one no longer counts.
    m_passwordAsked = false;
    // Tried without a password first; if the server wants one, its answer makes onStatus() ask the
    // user.
    connectTyped({});
}

// Needs m_typed to be set: connectElsewhere() has just filled it, and onStatus() tests it before
// asking for the password.
void LivePanel::connectTyped(const QString &password)
{
    ObsEndpoint endpoint;
    endpoint.host = m_typed->host;
    endpoint.port = m_typed->port;
    endpoint.password = password;
    m_link.setEndpoints({endpoint});
    refresh();
}

void LivePanel::setDiffering(const QStringList &names)
{
    // Repeated snapshots with the same result send no signal, so listeners hear of real changes.
    if (names == m_differing)
        return;
    m_differing = names;
    emit differingSourcesChanged(names);
}

void LivePanel::offerSwitch(const QString &savedFile)
{
    const CollectionNameRead read = readCollectionName(savedFile);
    // The switch goes by collection name, so the name is read from the file. If that fails, both
    // members are emptied, which hides the button and clears an earlier offer.
    m_switchFile = read.ok() ? savedFile : QString();
    m_switchTo = read.ok() ? read.name : QString();
    m_switchButton->setToolTip(
        QStringLiteral("Ask OBS Studio to switch to \"%1\", saved last").arg(m_switchTo));
    // Offered once OBS Studio is known to run; refresh() asks it now.
    m_switchButton->setVisible(!m_switchTo.isEmpty() && m_status.ok());
    updateActionRow();
    refresh();
}

void LivePanel::withdrawSwitch()
{
    m_switchFile.clear();
    m_switchTo.clear();
    m_switchButton->setVisible(false);
    updateActionRow();
}

// Compares with m_lastRunning because onLost() leaves that alone while it resets m_status. The
// note stays until setLoadedCollection() hides it.
void LivePanel::showFileSaved()
{
    // OBS Studio writes the collection when it switches away from it or quits.
    // It saves as it quits, so the connection may be gone by now.
    const bool byObs = m_hasLoaded && m_lastRunning == m_loaded.CollectionName;
    m_fileNote->setText(byObs ? QStringLiteral("OBS Studio saved this collection")
                              : QStringLiteral("The collection's file changed on disk"));
    m_fileNote->setDetails(QStringLiteral("Analyze it again to see what it holds now"));
    m_fileNote->setVisible(true);
    m_analyseButton->setVisible(true);
    updateActionRow();
}

void LivePanel::switchInObs()
{
    // The button may have been shown for a state that has since passed, so the conditions are
    // tested again at the click.
    if (m_switchTo.isEmpty() || m_link.busy() || !m_status.ok())
        return;
    // Declining sends nothing and leaves the offer standing.
    if (m_status.live() &&
        !m_dialogs.ask(this, QStringLiteral("OBS Studio is streaming or recording. Switch it to "
                                            "\"%1\" now?")
                                 .arg(m_switchTo)))
        return;
    m_link.switchTo(m_switchTo, m_switchWait);
}

void LivePanel::onSwitched(SwitchOutcome outcome, const QString &text)
{
    switch (outcome) {
    case SwitchOutcome::Switched:
        // Done: nothing is left to offer.
        say(QStringLiteral("OBS Studio opened \"%1\"").arg(m_switchTo));
        // Must follow say(), because it empties the name that the sentence shows.
        withdrawSwitch();
        refresh();
        return;
    case SwitchOutcome::NotSwitched:
        // OBS Studio 29 answers success for a collection written while it
        // runs, but does not switch to it until its own list changes.
        say(QStringLiteral("OBS Studio did not switch to \"%1\". Restart OBS Studio, or pick it "
                           "from OBS Studio's Scene Collection menu after the restart.")
                .arg(m_switchTo));
        // The offer is kept here and after a failure, so the user can press the button again.
        return;
    case SwitchOutcome::Failed:
        say(text);
        return;
    }
}

void LivePanel::say(const QString &text)
{
    // While the link is busy the text is just stored, and showBusy(false) shows it. Whichever
    // comes first, the answer or the end of busy, the label ends with the new sentence.
    m_said = text;
    if (!m_link.busy()) {
        m_statusLabel->setText(text);
    }
}

void LivePanel::setLoadedCollection(const Catalogue &catalogue)
{
    // Compared before m_loaded is overwritten below.
    if (!m_hasLoaded || catalogue.CollectionName != m_loaded.CollectionName)
        m_offered.clear(); // relinking keeps the collection, and its choices
    m_loaded = catalogue;
    m_hasLoaded = true;
    m_fileNote->setVisible(false);
    m_analyseButton->setVisible(false);
    // The labels and buttons still speak of the former rows. refresh() starts the chain of status,
    // snapshot and comparison that fills them anew.
    forgetObsState();
    refresh();
}

// The switch offer and the file note are left alone, since neither rests on a comparison with the
// loaded rows. m_offered stays too, for use once OBS Studio is back.
void LivePanel::forgetObsState()
{
    m_openInObsLabel->setVisible(false);
    m_differencesLabel->setVisible(false);
    m_useObsButton->setVisible(false);
    m_applyButton->setVisible(false);
    setDiffering({});
    updateActionRow();
}

bool LivePanel::loadedIsRunning() const
{
    // An empty name never matches, so a collection without a name is not taken for the running one
    // when OBS Studio reports none.
    return m_hasLoaded && m_status.ok() && !m_status.collectionName.isEmpty() &&
           m_status.collectionName == m_loaded.CollectionName;
}

void LivePanel::onLost(const QString &text)
{
    // A flag left set would make the first snapshot after a reconnection apply or take paths the
    // user asked for long before.
    m_applyPending = false;
    m_usePending = false;
    // Starts from an empty status, so no old collection name survives; the Dropped error set next
    // lets polling go on, also after a pause.
    m_status = LiveSnapshot();
    m_status.error = ObsError::Dropped;
    m_status.errorText = text;
    say(text);
    forgetObsState();
    m_switchButton->setVisible(false);
    updateActionRow();
    emit runningCollectionChanged(QString());
    emit liveChanged(false);
    pollLater();
}

void LivePanel::onEvent(const QString &eventType)
{
    // Handled like a lost connection without waiting for the socket to close.
    if (eventType == QLatin1String("ExitStarted")) {
        onLost(QStringLiteral("OBS Studio is quitting."));
        return;
    }
    // A new status also leads to a new snapshot if the loaded collection is open, so these events
    // need no separate reading of paths.
    if (changesStatus(eventType))
        refresh();
    else if (changesPaths(eventType) && loadedIsRunning())
        m_reread.start();
}

// Takes each status answer in three steps: settle a password request, record and announce the
// state, then ask for the paths if the loaded collection is open. For a typed address,
// PasswordNeeded brings up the dialog; WrongPassword does so only after a password was entered, so
// a mistyped one can be corrected.
void LivePanel::onStatus(const LiveSnapshot &status)
{
    // The address the user typed asks for a password: asked for once per
    // refusal, and handed on at once.
    if (m_typed && !m_askingPassword &&
        (status.error == ObsError::PasswordNeeded ||
         (status.error == ObsError::WrongPassword && m_passwordAsked))) {
        const QString where = QStringLiteral("%1:%2").arg(m_typed->host).arg(m_typed->port);
        m_askingPassword = true; // the dialog's own event loop may bring another answer
        const std::optional<QString> password = m_dialogs.askPassword(
            this,
            status.error == ObsError::WrongPassword
                ? QStringLiteral("OBS Studio at %1 refused the password. Its WebSocket "
                                 "password:")
                      .arg(where)
                : QStringLiteral("OBS Studio at %1 asks for its WebSocket password:").arg(where));
        m_askingPassword = false;
        // Cancelling or leaving it empty falls through: the refusal is shown as an ordinary error,
        // and no poll follows because mayStartLater() rejects it.
        if (password && !password->isEmpty()) {
            m_passwordAsked = true;
            connectTyped(*password);
            return;
        }
    }
    // Stored before loadedIsRunning() is called below, which judges by m_status.
    m_status = status;
    if (!status.ok()) {
        say(status.errorText);
        if (mayStartLater(status.error))
            pollLater(); // until it runs
    } else {
        // From here on, events and connectionLost report changes, so no polling is needed while
        // OBS Studio runs.
        m_poll.stop();
        // Outlives the connection for showFileSaved(), which may be called after OBS Studio has
        // quit.
        m_lastRunning = status.collectionName;
        QString text = QStringLiteral("OBS Studio is running: %1").arg(status.collectionName);
        if (status.streaming)
            text += QStringLiteral(" (streaming)");
        else if (status.recording)
            text += QStringLiteral(" (recording)");
        say(text);
    }
    // Sent with each status recorded here, even if nothing changed, unlike
    // differingSourcesChanged.
    emit runningCollectionChanged(status.ok() ? status.collectionName : QString());
    emit liveChanged(status.ok() && status.live());
    // Nobody to ask while OBS Studio does not run.
    m_switchButton->setVisible(!m_switchTo.isEmpty() && status.ok());
    if (!loadedIsRunning()) {
        forgetObsState();
        return;
    }
    // The former comparison stays on show until the snapshot asked for below replaces it.
    m_openInObsLabel->setVisible(true);
    updateActionRow();
    m_link.readSnapshot(); // to compare its paths with the loaded ones
}

void LivePanel::onSnapshot(const LiveSnapshot &snapshot)
{
    // Both flags are taken before any return, so a failed or outdated snapshot also ends the
    // action and a later plain read cannot set it off.
    const bool forApply = std::exchange(m_applyPending, false);
    const bool forUse = std::exchange(m_usePending, false);
    if (!snapshot.ok()) {
        say(snapshot.errorText);
        forgetObsState();
        return;
    }
    // The snapshot's own name is tested as well, because m_status may be older than the snapshot.
    if (!loadedIsRunning() || snapshot.collectionName != m_loaded.CollectionName) {
        // OBS Studio went on to another collection meanwhile.
        refresh();
        return;
    }
    // Analysed into a Catalogue like the loaded collection, so that rows can be compared with
    // rows.
    const Catalogue fromObs = analyseSnapshot(snapshot).catalogue;
    if (forApply) {
        const QVector<LiveChange> changes = liveChangesFor(snapshot, fromObs, m_offered);
        if (changes.isEmpty()) {
            say(QStringLiteral("OBS Studio holds none of these missing paths; nothing sent"));
            return;
        }
        // The strip is brought up to date by onApplied() when the result arrives.
        m_link.apply(changes);
        return;
    }
    const LiveComparison comparison = compareWithObs(m_loaded, fromObs, snapshot, m_offered);
    if (forUse) {
        // Taken from what OBS Studio holds this moment, never from an
        // earlier look.
        if (comparison.fromObs.isEmpty())
            say(QStringLiteral("OBS Studio holds the same paths as the file now; nothing taken"));
        else
            emit useObsPaths(comparison.fromObs);
    }
    setDiffering(comparison.obsChangedSources);
    m_differencesLabel->setText(comparison.text());
    m_differencesLabel->setDetails(comparison.details());
    m_differencesLabel->setVisible(!comparison.text().isEmpty());
    // Depends on fromObs, not on obsChanged: a row that exists on one side alone counts as a
    // difference but gives no pair of paths to take.
    m_useObsButton->setVisible(!comparison.fromObs.isEmpty());
    m_applyButton->setVisible(comparison.notYetInObs > 0);
    updateActionRow();
}

void LivePanel::offerChoices(const RelinkChoices &choices)
{
    // Added to the earlier choices, as compareWithObs() needs them all to tell a relink from a
    // change made in OBS Studio. A new choice for the same path replaces the old one.
    for (auto c = choices.cbegin(); c != choices.cend(); ++c)
        m_offered.insert(c.key(), c.value());
    // Shown at once where OBS Studio has this collection; the new analysis
    // that follows compares again.
    m_applyButton->setVisible(!choices.isEmpty() && loadedIsRunning());
    updateActionRow();
}

void LivePanel::useObsNow()
{
    if (m_link.busy() || !loadedIsRunning())
        return;
    // Hidden at once; onSnapshot() shows it again if there are still paths to take.
    m_useObsButton->setVisible(false);
    // Set before the read, so that the answer finds it.
    m_usePending = true;
    m_link.readSnapshot();
}

void LivePanel::applyInObs()
{
    if (m_offered.isEmpty() || m_link.busy() || !loadedIsRunning())
        return;
    if (m_status.live() &&
        !m_dialogs.ask(this, QStringLiteral("OBS Studio is streaming or recording. Change the "
                                            "paths of its sources now?")))
        return;
    // Nothing is sent yet: onSnapshot() works out the changes from the paths OBS Studio holds by
    // then, and sends those.
    m_applyPending = true;
    m_link.readSnapshot();
}

void LivePanel::onApplied(const LiveApplyOutcome &outcome)
{
    // A later comparison brings the button back if relinked rows are still not in OBS Studio.
    m_applyButton->setVisible(false);
    if (!outcome.after.ok()) {
        say(outcome.after.errorText);
        updateActionRow();
        return;
    }
    // Counted from the state read after the change, not from the number of paths sent.
    const int stillMissing = analyseSnapshot(outcome.after).catalogue.ErrorCount();
    QString text =
        QStringLiteral("OBS Studio took the new paths; %1 still missing").arg(stillMissing);
    if (!outcome.failed.isEmpty())
        text = QStringLiteral("OBS Studio did not take every path; %1 still missing")
                   .arg(stillMissing);
    say(text);
    // The differences label is borrowed to list what failed, until the next comparison overwrites
    // it.
    m_differencesLabel->setVisible(!outcome.failed.isEmpty());
    m_differencesLabel->setText(outcome.failed.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Not changed: ") +
                                          outcome.failed.join(QStringLiteral("; ")));
    m_differencesLabel->setDetails(m_differencesLabel->text());
    updateActionRow();
}

} // namespace tessary
