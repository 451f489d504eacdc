#include "app/LivePanel.h"

#include "analysis/CollectionName.h"
#include "app/StatusLineLabel.h"
#include "app/UserDialogs.h"
#include "live/LiveSnapshot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace tessary {

LivePanel::LivePanel(LiveLink &link, UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_link(link), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("LivePanel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    // What OBS Studio said can be longer than the header leaves free: it
    // ends in "…" there and shows whole in its tool tip.
    m_statusLabel = new StatusLineLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("LiveStatusLabel"));
    m_statusLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_openInObsLabel = new QLabel(QStringLiteral("Open in OBS Studio now"), this);
    m_openInObsLabel->setObjectName(QStringLiteral("OpenInObsLabel"));
    m_differencesLabel = new QLabel(this);
    m_differencesLabel->setObjectName(QStringLiteral("LiveDifferencesLabel"));
    m_useObsButton = new QPushButton(QStringLiteral("Use &what OBS has now"), this);
    m_useObsButton->setObjectName(QStringLiteral("UseObsNowButton"));
    m_applyButton = new QPushButton(QStringLiteral("Appl&y in OBS Studio now"), this);
    m_applyButton->setObjectName(QStringLiteral("ApplyInObsButton"));
    m_switchButton = new QPushButton(QStringLiteral("Open it in OBS Stu&dio"), this);
    m_switchButton->setObjectName(QStringLiteral("OpenItInObsButton"));
    m_switchButton->setVisible(false);
    row->addWidget(m_switchButton);
    connect(m_switchButton, &QPushButton::clicked, this, &LivePanel::switchInObs);
    connect(&m_link, &LiveLink::switched, this, &LivePanel::onSwitched);
    m_refreshButton = new QPushButton(QStringLiteral("Ask OBS Studio a&gain"), this);
    m_refreshButton->setObjectName(QStringLiteral("LiveRefreshButton"));
    m_connectButton = new QPushButton(QStringLiteral("Co&nnect to..."), this);
    m_connectButton->setObjectName(QStringLiteral("LiveConnectButton"));
    m_connectButton->setToolTip(
        QStringLiteral("Ask OBS Studio on another computer or port (otherwise only 127.0.0.1 "
                       "is asked)"));
    row->addWidget(m_statusLabel, 1);
    for (QWidget *w :
         {static_cast<QWidget *>(m_openInObsLabel), static_cast<QWidget *>(m_differencesLabel),
          static_cast<QWidget *>(m_useObsButton), static_cast<QWidget *>(m_applyButton),
          static_cast<QWidget *>(m_refreshButton), static_cast<QWidget *>(m_connectButton)})
        row->addWidget(w);
    for (QWidget *w :
         {static_cast<QWidget *>(m_openInObsLabel), static_cast<QWidget *>(m_differencesLabel),
          static_cast<QWidget *>(m_useObsButton), static_cast<QWidget *>(m_applyButton)})
        w->setVisible(false);

    connect(&m_link, &LiveLink::busyChanged, this, &LivePanel::showBusy);
    connect(&m_link, &LiveLink::statusRead, this, &LivePanel::onStatus);
    connect(&m_link, &LiveLink::snapshotRead, this, &LivePanel::onSnapshot);
    connect(&m_link, &LiveLink::applied, this, &LivePanel::onApplied);
    connect(m_refreshButton, &QPushButton::clicked, this, &LivePanel::refresh);
    connect(m_useObsButton, &QPushButton::clicked, this, [this] {
        m_useObsButton->setVisible(false);
        emit useObsPaths(m_fromObs);
    });
    connect(m_applyButton, &QPushButton::clicked, this, &LivePanel::applyInObs);
    connect(m_connectButton, &QPushButton::clicked, this, &LivePanel::connectElsewhere);
    refresh();
}

QList<QWidget *> LivePanel::focusChain() const
{
    return {m_useObsButton, m_applyButton, m_switchButton, m_refreshButton, m_connectButton};
}

void LivePanel::refresh()
{
    // Stays pressable (and in the tab order) while OBS Studio is asked; a
    // question already under way is not asked twice.
    if (m_link.busy() && sender() == m_refreshButton)
        return;
    m_link.readStatus();
}

void LivePanel::showBusy(bool busy)
{
    m_statusLabel->setText(busy ? QStringLiteral("Asking OBS Studio...") : m_said);
    m_applyButton->setEnabled(!busy);
    m_useObsButton->setEnabled(!busy);
    m_switchButton->setEnabled(!busy);
    m_connectButton->setEnabled(!busy);
}

void LivePanel::connectElsewhere()
{
    if (m_link.busy())
        return;
    const std::optional<ServerAddress> address = m_dialogs.chooseServerAddress(
        this, QStringLiteral("Connect to OBS Studio"),
        m_typed.value_or(ServerAddress{QStringLiteral("127.0.0.1"), 4455}));
    if (!address || address->host.isEmpty() || address->port == 0)
        return;
    m_typed = address;
    m_passwordAsked = false;
    connectTyped({});
}

void LivePanel::connectTyped(const QString &password)
{
    ObsEndpoint endpoint;
    endpoint.host = m_typed->host;
    endpoint.port = m_typed->port;
    endpoint.password = password;
    m_link.setEndpoints({endpoint});
    m_link.readStatus();
}

void LivePanel::setDiffering(const QStringList &names)
{
    if (names == m_differing)
        return;
    m_differing = names;
    emit differingSourcesChanged(names);
}

void LivePanel::offerSwitch(const QString &savedFile)
{
    const CollectionNameRead read = readCollectionName(savedFile);
    m_switchTo = read.ok() ? read.name : QString();
    // Offered once OBS Studio is known to run; refresh() asks it now.
    m_switchButton->setVisible(!m_switchTo.isEmpty() && m_status.ok());
    refresh();
}

void LivePanel::switchInObs()
{
    if (m_switchTo.isEmpty() || m_link.busy())
        return;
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
        m_switchButton->setVisible(false);
        say(QStringLiteral("OBS Studio opened \"%1\"").arg(std::exchange(m_switchTo, QString())));
        refresh();
        return;
    case SwitchOutcome::NotSwitched:
        // OBS Studio 29 answers success for a collection written while it
        // runs, but does not switch to it until its own list changes.
        say(QStringLiteral("OBS Studio did not switch to \"%1\". Restart OBS Studio, or pick it "
                           "from OBS Studio's Scene Collection menu after the restart.")
                .arg(m_switchTo));
        return;
    case SwitchOutcome::Failed:
        say(text);
        return;
    }
}

void LivePanel::say(const QString &text)
{
    m_said = text;
    if (!m_link.busy())
        m_statusLabel->setText(text);
}

void LivePanel::setLoadedCollection(const Catalogue &catalogue)
{
    if (!m_hasLoaded || catalogue.CollectionName != m_loaded.CollectionName)
        m_offered.clear(); // relinking keeps the collection, and its offer
    m_loaded = catalogue;
    m_hasLoaded = true;
    m_fromObs.clear();
    m_differencesLabel->setVisible(false);
    m_useObsButton->setVisible(false);
    m_applyButton->setVisible(false);
    setDiffering({});
    refresh();
}

bool LivePanel::loadedIsRunning() const
{
    return m_hasLoaded && m_status.ok() && !m_status.collectionName.isEmpty() &&
           m_status.collectionName == m_loaded.CollectionName;
}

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
        if (password && !password->isEmpty()) {
            m_passwordAsked = true;
            connectTyped(*password);
            return;
        }
    }
    m_status = status;
    if (!status.ok()) {
        say(status.errorText);
    } else {
        QString text = QStringLiteral("OBS Studio is running: %1").arg(status.collectionName);
        if (status.streaming)
            text += QStringLiteral(" (streaming)");
        else if (status.recording)
            text += QStringLiteral(" (recording)");
        say(text);
    }
    emit runningCollectionChanged(status.ok() ? status.collectionName : QString());
    emit liveChanged(status.ok() && status.live());
    m_openInObsLabel->setVisible(loadedIsRunning());
    // Nobody to ask while OBS Studio does not run.
    m_switchButton->setVisible(!m_switchTo.isEmpty() && status.ok());
    m_applyButton->setVisible(!m_offered.isEmpty() && loadedIsRunning());
    if (loadedIsRunning())
        m_link.readSnapshot(); // to compare its paths with the file's
    else
        setDiffering({});
}

void LivePanel::onSnapshot(const LiveSnapshot &snapshot)
{
    m_snapshot = snapshot;
    if (!snapshot.ok()) {
        m_applyPending = false;
        say(snapshot.errorText);
        return;
    }
    m_obsCatalogue = analyseSnapshot(snapshot).catalogue;
    if (m_applyPending) {
        m_applyPending = false;
        const QVector<LiveChange> changes = liveChangesFor(snapshot, m_obsCatalogue, m_offered);
        if (changes.isEmpty()) {
            say(QStringLiteral("OBS Studio holds none of these missing paths; nothing sent"));
            return;
        }
        m_link.apply(changes);
        return;
    }
    const LiveDifferences differences = differencesBetween(m_loaded, m_obsCatalogue, snapshot);
    setDiffering(loadedIsRunning() ? differingSources(m_loaded, m_obsCatalogue, snapshot)
                                   : QStringList());
    m_fromObs = choicesFromObs(m_loaded, m_obsCatalogue);
    m_differencesLabel->setVisible(differences.any());
    m_useObsButton->setVisible(!m_fromObs.isEmpty());
    if (differences.any()) {
        m_differencesLabel->setText(
            QStringLiteral("OBS Studio holds other paths than the file for %1 rows")
                .arg(qMax(differences.onlyInFile.size(), differences.onlyInObs.size())));
        m_differencesLabel->setToolTip(
            QStringLiteral("In the file:\n%1\n\nIn OBS Studio now:\n%2")
                .arg(differences.onlyInFile.join(u'\n'), differences.onlyInObs.join(u'\n')));
    }
}

void LivePanel::offerChoices(const RelinkChoices &choices)
{
    m_offered = choices;
    m_applyButton->setVisible(!choices.isEmpty() && loadedIsRunning());
}

void LivePanel::applyInObs()
{
    if (m_offered.isEmpty() || m_link.busy())
        return;
    if (m_status.live() &&
        !m_dialogs.ask(this, QStringLiteral("OBS Studio is streaming or recording. Change the "
                                            "paths of its sources now?")))
        return;
    m_applyPending = true;
    m_link.readSnapshot();
}

void LivePanel::onApplied(const LiveApplyOutcome &outcome)
{
    m_applyButton->setVisible(false);
    if (!outcome.after.ok()) {
        say(outcome.after.errorText);
        return;
    }
    const int stillMissing = analyseSnapshot(outcome.after).catalogue.ErrorCount();
    QString text =
        QStringLiteral("OBS Studio took the new paths; %1 still missing").arg(stillMissing);
    if (!outcome.failed.isEmpty())
        text = QStringLiteral("OBS Studio did not take every path; %1 still missing")
                   .arg(stillMissing);
    say(text);
    m_differencesLabel->setVisible(!outcome.failed.isEmpty());
    m_differencesLabel->setText(outcome.failed.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Not changed: ") +
                                          outcome.failed.join(QStringLiteral("; ")));
}

} // namespace tessary
