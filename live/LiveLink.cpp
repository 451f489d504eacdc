/*
 * Carries requests from the link's thread to a worker in a second thread and brings the answers
 * back as signals. Each public call counts itself as busy, posts a lambda to the worker, and there
 * waits for a connection before handing the job to the session. The result, or a failure in the
 * same shape, is posted back, where the count drops and the signal is emitted. The worker alone
 * touches the connection, and the link alone touches the busy count, so neither needs a lock.
 */
#include "live/LiveLink.h"

#include <functional>
#include <utility>

namespace tessary {

// Lives in the link's thread: holds the connection and runs each job once
// connected. Answers go back to the link as queued calls.
class LiveWorker : public QObject
{
public:
    // The link is kept as a plain pointer and not as the parent: a QObject with a parent cannot be
    // moved to another thread. It outlives the worker's work because ~LiveLink waits for the
    // thread.
    LiveWorker(QVector<ObsEndpoint> endpoints, std::chrono::milliseconds timeLimit, LiveLink *link)
        : endpoints_(std::move(endpoints)), link_(link), connection_(this),
          session_(connection_, this)
    {
        connection_.setTimeLimit(timeLimit);
        // A connection that ends while nothing is asked (OBS Studio quit) is
        // said at once; the window need not wait for its next question.
        connect(&connection_, &ObsConnection::ready, this, [this] { ready_ = true; });
        connect(&connection_, &ObsConnection::failed, this,
                [this](ObsError error, const QString &text) {
                    // ready_ tells a lost connection from an attempt that failed. A failure before
                    // ready is left to the handler in tryEndpoint; one after it is reported once,
                    // since the exchange clears the flag.
                    if (!std::exchange(ready_, false))
                        return;
                    answer([l = link_, error, text] { emit l->connectionLost(error, text); });
                });
        connect(&connection_, &ObsConnection::eventReceived, this,
                [this](const QString &type, const QJsonObject &) {
                    answer([l = link_, type] { emit l->obsEvent(type); });
                });
    }

    // Runs job once connected, or fail with the reason.
    void whenConnected(std::function<void(LiveSession &)> job,
                       std::function<void(ObsError, const QString &)> fail)
    {
        if (connection_.isReady()) {
            job(session_);
            return;
        }
        waiting_.append({std::move(job), std::move(fail)});
        // An attempt is already under way, so this job just joins the queue and is run or failed
        // along with the others.
        if (connection_.state() != ObsConnection::State::Disconnected)
            return;
        tryEndpoint(0);
    }

    void setEndpoints(QVector<ObsEndpoint> endpoints)
    {
        // The new list is used at the next tryEndpoint. Ending the open connection makes the next
        // job look there, instead of reusing the old one through isReady.
        endpoints_ = std::move(endpoints);
        if (connection_.state() != ObsConnection::State::Disconnected)
            connection_.disconnectFromObs();
    }

    // Posts f to the link's thread.
    template <typename F> void answer(F f)
    {
        QMetaObject::invokeMethod(link_, std::move(f), Qt::QueuedConnection);
    }

private:
    // Tries one endpoint and moves to the next only when OBS Studio isn't running there or its
    // server is off; another error, or the end of the list, fails the waiting jobs. With two
    // endpoints, index 0 failing as NotRunning gives 1 < 2 and tries index 1; if that fails too, 2
    // < 2 is false and the jobs get this second error.
    void tryEndpoint(int index)
    {
        // Handlers of the previous attempt go first; left connected, they would answer this
        // attempt as well, with the old index.
        QObject::disconnect(readyConnection_);
        QObject::disconnect(failedConnection_);
        readyConnection_ = connect(&connection_, &ObsConnection::ready, this, [this] {
            QObject::disconnect(readyConnection_);
            QObject::disconnect(failedConnection_);
            // The queue is emptied before the jobs run, so a job that calls whenConnected again
            // cannot change the list being walked.
            const auto jobs = std::move(waiting_);
            waiting_.clear();
            for (const auto &j : jobs)
                j.first(session_);
        });
        failedConnection_ =
            connect(&connection_, &ObsConnection::failed, this,
                    [this, index](ObsError error, const QString &text) {
                        // Another configuration of this user may be the one running.
                        if (index + 1 < endpoints_.size() &&
                            (error == ObsError::NotRunning || error == ObsError::ServerOff)) {
                            tryEndpoint(index + 1);
                            return;
                        }
                        QObject::disconnect(readyConnection_);
                        QObject::disconnect(failedConnection_);
                        const auto jobs = std::move(waiting_);
                        waiting_.clear();
                        for (const auto &j : jobs)
                            j.second(error, text);
                    });
        connection_.connectTo(endpoints_.value(index));
    }

    QVector<ObsEndpoint> endpoints_;
    LiveLink *link_;
    ObsConnection connection_;
    // Declared after connection_, because it is built with a reference to it and must be destroyed
    // before it.
    LiveSession session_;
    QVector<
        QPair<std::function<void(LiveSession &)>, std::function<void(ObsError, const QString &)>>>
        waiting_;
    QMetaObject::Connection readyConnection_;
    QMetaObject::Connection failedConnection_;
    bool ready_ = false; // connected and identified
};

namespace {

// Gives a failed connection the shape of a failed read, so receivers check one type for both.
LiveSnapshot failedSnapshot(ObsError error, const QString &text)
{
    LiveSnapshot s;
    s.error = error;
    s.errorText = text;
    return s;
}

} // namespace

LiveLink::LiveLink(QVector<ObsEndpoint> endpoints, std::chrono::milliseconds timeLimit,
                   QObject *parent)
    : QObject(parent)
{
    if (endpoints.isEmpty())
        endpoints.append(ObsEndpoint());
    worker_ = new LiveWorker(std::move(endpoints), timeLimit, this);
    // Children such as session_ move along with the worker. From here on it is reached only
    // through posted calls.
    worker_->moveToThread(&thread_);
    // QThread still carries out deferred deletions as it finishes, so the worker is destroyed in
    // its own thread.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("OBS Studio link"));
    thread_.start();
}

LiveLink::~LiveLink()
{
    thread_.quit();
    // Blocks until the worker's thread has ended, so nothing there can still use this link while
    // it is destroyed.
    thread_.wait();
}

void LiveLink::started()
{
    // Only the step from 0 to 1 is announced, and in ended() only the step back to 0: two
    // overlapping reads give one busyChanged(true) and one busyChanged(false).
    if (busy_++ == 0)
        emit busyChanged(true);
}

void LiveLink::ended()
{
    if (--busy_ == 0)
        emit busyChanged(false);
}

void LiveLink::setEndpoints(QVector<ObsEndpoint> endpoints)
{
    if (endpoints.isEmpty())
        endpoints.append(ObsEndpoint());
    LiveWorker *w = worker_;
    QMetaObject::invokeMethod(w, [w, endpoints = std::move(endpoints)]() mutable {
        w->setEndpoints(std::move(endpoints));
    });
}

void LiveLink::readStatus()
{
    read(&LiveSession::readStatus, &LiveLink::statusRead);
}

void LiveLink::readSnapshot()
{
    read(&LiveSession::readSnapshot, &LiveLink::snapshotRead);
}

// Shared path of both reads: sessionRead is the session method to run in the worker's thread,
// reported the signal to emit in this one.
void LiveLink::read(SessionRead sessionRead, void (LiveLink::*reported)(const LiveSnapshot &))
{
    started();
    LiveWorker *w = worker_;
    QMetaObject::invokeMethod(w, [this, w, sessionRead, reported] {
        auto done = [this, w, reported](const LiveSnapshot &s) {
            // The snapshot is captured by value, as the reference is only good during the callback
            // and this lambda runs later in the other thread.
            w->answer([this, s, reported] {
                // Called before the signal, so a slot that checks busy() no longer counts this
                // conversation.
                ended();
                emit(this->*reported)(s);
            });
        };
        w->whenConnected(
            [done, sessionRead](LiveSession &session) { (session.*sessionRead)(done); },
            [done](ObsError e, const QString &t) { done(failedSnapshot(e, t)); });
    });
}

void LiveLink::apply(const QVector<LiveChange> &changes)
{
    started();
    LiveWorker *w = worker_;
    // The changes are copied into the lambda, because the caller's vector may be gone by the time
    // the worker runs it.
    QMetaObject::invokeMethod(w, [this, w, changes] {
        auto done = [this, w](const LiveApplyOutcome &o) {
            w->answer([this, o] {
                ended();
                emit applied(o);
            });
        };
        w->whenConnected([done, changes](LiveSession &session) { session.apply(changes, done); },
                         [done](ObsError e, const QString &t) {
                             // Without a connection no change was sent, so failed stays empty and
                             // the reason is found in after.
                             LiveApplyOutcome o;
                             o.after = failedSnapshot(e, t);
                             done(o);
                         });
    });
}

void LiveLink::switchTo(const QString &collectionName, std::chrono::milliseconds wait)
{
    started();
    LiveWorker *w = worker_;
    QMetaObject::invokeMethod(w, [this, w, collectionName, wait] {
        auto done = [this, w](SwitchOutcome outcome, const QString &text) {
            w->answer([this, outcome, text] {
                ended();
                emit switched(outcome, text);
            });
        };
        w->whenConnected(
            [done, collectionName, wait](LiveSession &session) {
                // The wait covers only the time after OBS Studio has accepted the request;
                // connecting and the request itself come on top of it.
                session.switchCollection(collectionName, wait, done);
            },
            [done](ObsError, const QString &t) { done(SwitchOutcome::Failed, t); });
    });
}

} // namespace tessary
