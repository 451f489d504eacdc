// A connection to OBS Studio's own WebSocket server (obs-websocket,
// protocol 5: JSON in text frames). It greets (Hello, Identify with the
// answer to the password challenge), sends requests with ids and a time
// limit and passes OBS Studio's events on. Everything is asynchronous: call
// it only from the thread it lives in, which may be a worker thread; its
// answers arrive as callbacks and signals on that thread. The password is
// held only while connected and never written anywhere.
#pragma once

#include "live/ObsError.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>

class QWebSocket;
class QTimer;

namespace tessary {

// Where OBS Studio's server listens and how to get in.
struct ObsEndpoint
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 4455;
    QString password;          // empty: the server is not expected to ask
    bool serverEnabled = true; // what OBS Studio's settings say; tells "off" from "not running"
};

struct ObsReply
{
    QString requestType;
    QString requestId;
    ObsError error = ObsError::None;
    QString errorText; // the user's text for error; empty when ok
    int code = 0;      // obs-websocket's request status code (100: success)
    QJsonObject data;  // responseData

    bool ok() const { return error == ObsError::None; }
};

// One request of a batch.
struct ObsBatchRequest
{
    QString type;
    QJsonObject data;
};

class ObsConnection : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Disconnected,
        Connecting,  // opening the socket
        Identifying, // socket open, Hello and Identify under way
        Ready,       // Identified: requests go out at once
    };
    Q_ENUM(State)

    using ReplyHandler = std::function<void(const ObsReply &)>;
    using BatchHandler = std::function<void(const QVector<ObsReply> &)>;

    explicit ObsConnection(QObject *parent = nullptr);
    ~ObsConnection() override;

    // How long connecting (up to Identified) and each request may take, its
    // answer's arrival included.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }

    // The largest message read from the server: one over it closes the
    // connection (TooLarge) before it is held whole. The largest answer for
    // a show of 500 inputs (bench_live's, against the tests' stand-in) is
    // about 0.2 MB; the limit is far above any show's.
    static constexpr qint64 kDefaultMessageLimit = qint64(16) << 20;
    void setMessageLimit(qint64 bytes) { messageLimit_ = bytes; }

    State state() const { return state_; }
    bool isReady() const { return state_ == State::Ready; }
    // Why the last attempt or connection ended; None while all is well.
    ObsError error() const { return error_; }
    QString errorText() const { return errorText_; }
    QString obsWebSocketVersion() const { return serverVersion_; }

    // Opens the connection; ready() or failed() follows.
    void connectTo(const ObsEndpoint &endpoint);
    void disconnectFromObs();

    // Sends a request (held back until Identified while connecting) and
    // returns its id. done, if given, is called exactly once with the reply,
    // an error reply when the time limit passes or the connection fails;
    // replied() carries every reply as well.
    QString request(const QString &type, const QJsonObject &data = {}, ReplyHandler done = {});
    // Sends the requests as one batch, run by OBS Studio in order, each to
    // its end even when one before it failed: one message each way instead
    // of one per request. done gets one reply per request, in order; the
    // whole batch has one time limit, and a batch cut off (time limit,
    // connection lost) fails every request with that cause.
    QString requestBatch(const QVector<ObsBatchRequest> &requests, BatchHandler done);

signals:
    void ready();
    // Connecting failed, or a ready connection ended.
    void failed(tessary::ObsError error, const QString &text);
    void stateChanged(tessary::ObsConnection::State state);
    void replied(const tessary::ObsReply &reply);
    void eventReceived(const QString &eventType, const QJsonObject &eventData);

private:
    struct Pending
    {
        QString type;
        QString message; // the whole Request message's text, kept until sent
        ReplyHandler done;
        QStringList batchTypes; // a batch's requests, in order
        BatchHandler batchDone; // set for a batch
        QTimer *timer = nullptr;
        bool sent = false;
    };

    void setState(State state);
    void onConnected();
    void onDisconnected();
    void onSocketError();
    void onMessage(const QString &text);
    void onHello(const QJsonObject &d);
    void onResponse(const QJsonObject &d);
    void onBatchResponse(const QJsonObject &d);
    void onTimeLimit(const QString &requestId);
    // results: a batch's replies; empty when reply stands for each of them.
    void finish(const QString &requestId, ObsReply reply, QVector<ObsReply> results = {});
    QString enqueue(const QString &id, Pending p);
    void send(const QString &message);
    void fail(ObsError error, const QString &detail = {});
    void closeSocket();
    QString messageLimitText() const;

    std::chrono::milliseconds timeLimit_{10000};
    qint64 messageLimit_ = kDefaultMessageLimit;
    qint64 incoming_ = 0; // characters of the message being received
    ObsEndpoint endpoint_;
    State state_ = State::Disconnected;
    ObsError error_ = ObsError::None;
    QString errorText_;
    QString serverVersion_;
    QPointer<QWebSocket> socket_;
    QTimer *handshakeTimer_ = nullptr;
    quint64 nextId_ = 1;
    QHash<QString, Pending> pending_;
    QVector<QString> unsent_; // ids in the order they were asked for
};

} // namespace tessary
