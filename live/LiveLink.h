// The window's link to a running OBS Studio. The connection and every
// conversation live in a worker thread of their own; this object, on the
// user-interface thread, only posts work there and passes the answers on
// as signals. Nothing here waits, so a stalled OBS Studio cannot freeze the
// window: each request ends at the time limit.
#pragma once

#include "live/LiveSession.h"
#include "live/ObsConnection.h"

#include <QObject>
#include <QThread>
#include <QVector>
#include <chrono>

namespace tessary {

class LiveWorker;

class LiveLink : public QObject
{
    Q_OBJECT
public:
    // endpoints: where to look, the first that answers is used.
    explicit LiveLink(QVector<ObsEndpoint> endpoints,
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(5),
                      QObject *parent = nullptr);
    ~LiveLink() override;

    // True while a conversation is under way.
    bool busy() const { return busy_ > 0; }

    // Where to look from now on (the first that answers is used); a
    // connection open now ends. Passwords stay in memory, in the link's
    // thread, and are sent only in the answer to the server's challenge.
    void setEndpoints(QVector<ObsEndpoint> endpoints);

    // Each answers with the signal of the same name; a failure comes as a
    // snapshot (or outcome) that says why.
    void readStatus();
    void readSnapshot();
    void apply(const QVector<LiveChange> &changes);
    void switchTo(const QString &collectionName, std::chrono::milliseconds wait);

signals:
    void busyChanged(bool busy);
    void statusRead(const tessary::LiveSnapshot &status);
    void snapshotRead(const tessary::LiveSnapshot &snapshot);
    void applied(const tessary::LiveApplyOutcome &outcome);
    void switched(tessary::SwitchOutcome outcome, const QString &text);
    // The connection ended outside any conversation (OBS Studio quit, its
    // server was switched off): why, as a failed read would say it.
    void connectionLost(tessary::ObsError error, const QString &text);
    // An event OBS Studio sent (its type: "CurrentSceneCollectionChanged",
    // "ExitStarted", "InputSettingsChanged", ...).
    void obsEvent(const QString &eventType);

private:
    friend class LiveWorker;
    void started();
    void ended();
    // One read of the running collection, reported by the signal given.
    using SessionRead = void (LiveSession::*)(std::function<void(const LiveSnapshot &)>);
    void read(SessionRead sessionRead, void (LiveLink::*reported)(const LiveSnapshot &));

    QThread thread_;
    LiveWorker *worker_ = nullptr; // lives in thread_, deleted when it ends
    int busy_ = 0;
};

} // namespace tessary
