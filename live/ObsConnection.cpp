/*
 * Runs a WebSocket session with OBS Studio and brings each answer back to the request that asked
 * for it. connectTo opens the socket, and the state goes from Connecting through Identifying to
 * Ready as the socket opens, Hello is answered and Identified arrives. Requests and batches wait
 * in pending_ under their id until an answer, the time limit or a failure takes them to finish,
 * which removes the entry and then calls the handler. Connection errors meet in fail, which closes
 * the socket, sets Disconnected and answers whatever is still pending.
 */
#include "live/ObsConnection.h"

#include "live/JsonText.h"
#include "live/ObsAuth.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace tessary {

namespace {

// obs-websocket's operation codes and close codes (protocol 5).
enum Op
{
    OpHello = 0,
    OpIdentify = 1,
    OpIdentified = 2,
    OpEvent = 5,
    OpRequest = 6,
    OpRequestResponse = 7,
    OpRequestBatch = 8,
    OpRequestBatchResponse = 9,
};
// A batch's requests run one after another, as fast as OBS Studio can.
constexpr int ExecutionSerialRealtime = 0;
constexpr quint16 CloseAuthenticationFailed = 4009;
constexpr quint16 CloseUnsupportedRpcVersion = 4010;

// General, Config, Scenes, Inputs and Outputs: the collection switches, the
// inputs and the stream and record states.
constexpr int EventSubscriptions = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 3) | (1 << 6);

constexpr int RequestSuccess = 100;

// What the socket may read beyond the largest message: a frame's header.
constexpr qint64 kReadAhead = 64 * 1024;

// One request's members inside its "d" (or inside a batch's list), the
// braces around them left to the caller.
void appendRequest(QString &out, const QString &type, const QJsonObject &data)
{
    // An empty object leaves out "requestData" and its comma, so a request without data consists
    // of "requestType" alone.
    if (!data.isEmpty()) {
        out += QLatin1String("\"requestData\":");
        jsontext::appendObject(out, data);
        out += u',';
    }
    out += QLatin1String("\"requestType\":");
    appendJsonStringLiteral(out, type);
}

// A request's answer (inside a RequestResponse, or one of a batch's results).
ObsReply replyOf(const QJsonObject &d)
{
    // Missing members read as empty, 0 or false, so an answer without a "requestStatus" counts as
    // a failed request.
    const QJsonObject status = d.value(QLatin1String("requestStatus")).toObject();
    ObsReply reply;
    reply.code = status.value(QLatin1String("code")).toInt();
    reply.data = d.value(QLatin1String("responseData")).toObject();
    if (!status.value(QLatin1String("result")).toBool()) {
        reply.error = ObsError::RequestFailed;
        QString comment = status.value(QLatin1String("comment")).toString();
        // Without a comment from the server the number has to serve: code 604 gives the detail
        // "code 604".
        if (comment.isEmpty() && reply.code != RequestSuccess)
            comment = QStringLiteral("code %1").arg(reply.code);
        reply.errorText = obsErrorText(ObsError::RequestFailed, comment);
    }
    return reply;
}

} // namespace

ObsConnection::ObsConnection(QObject *parent) : QObject(parent)
{
    // One timer covers the whole way from connectTo to Identified; only then, or in fail, is it
    // stopped.
    handshakeTimer_ = new QTimer(this);
    handshakeTimer_->setSingleShot(true);
    connect(handshakeTimer_, &QTimer::timeout, this, [this] { fail(ObsError::TimedOut); });
}

ObsConnection::~ObsConnection()
{
    // Handlers may point into objects that are going away with us: they are
    // dropped, not called.
    for (auto &p : pending_)
        p.done = nullptr;
    pending_.clear();
    closeSocket();
}

void ObsConnection::setTimeLimit(std::chrono::milliseconds limit)
{
    // Timers already running keep the limit they were started with; the new one holds for later
    // connections and requests.
    timeLimit_ = limit;
}

void ObsConnection::setState(State state)
{
    if (state_ == state)
        return;
    // The new state is stored before the signal goes out, so a slot that calls state() or sends a
    // request already works with it.
    state_ = state;
    emit stateChanged(state);
}

void ObsConnection::connectTo(const ObsEndpoint &endpoint)
{
    // A socket still open from before goes without failed() being emitted, since closeSocket cuts
    // its signals first.
    closeSocket();
    endpoint_ = endpoint;
    error_ = ObsError::None;
    errorText_.clear();
    serverVersion_.clear();

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = socket;
    // A frame over the limit is refused by its header, before its payload is
    // read; a message of many frames when their sum passes it. Either ends
    // the connection at once: a closing handshake would wait for a server
    // that is still sending, and keep reading what it sends. The socket
    // reads no further ahead than one message may be long.
    socket->setMaxAllowedIncomingFrameSize(quint64(messageLimit_));
    socket->setMaxAllowedIncomingMessageSize(quint64(messageLimit_));
    socket->setReadBufferSize(messageLimit_ + kReadAhead);
    connect(socket, &QWebSocket::aboutToClose, this, [this] {
        if (socket_ && socket_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            fail(ObsError::TooLarge, messageLimitText());
    });
    connect(socket, &QWebSocket::textFrameReceived, this,
            [this](const QString &frame, bool isLastFrame) {
                // The sizes of a message's frames are added up until its last one. With a limit of
                // 100, frames of 60 and 50 characters pass one by one but fail together at 110.
                incoming_ += frame.size();
                if (incoming_ > messageLimit_)
                    fail(ObsError::TooLarge, messageLimitText());
                else if (isLastFrame)
                    incoming_ = 0;
            });
    // A connection cut off in the middle of a message leaves its count behind, so each new one
    // starts from zero.
    incoming_ = 0;
    connect(socket, &QWebSocket::connected, this, &ObsConnection::onConnected);
    connect(socket, &QWebSocket::disconnected, this, &ObsConnection::onDisconnected);
    // Qt 6.4 names the signal error(); 6.5 adds errorOccurred().
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &ObsConnection::onSocketError);
    connect(socket, &QWebSocket::textMessageReceived, this, &ObsConnection::onMessage);
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray &) { fail(ObsError::NotJson); });

    // The state has to be Connecting before open(): onSocketError and onDisconnected go by it to
    // tell a failed opening from a lost session.
    setState(State::Connecting);
    handshakeTimer_->start(timeLimit_);
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(endpoint.host);
    url.setPort(endpoint.port);
    socket->open(url);
}

void ObsConnection::disconnectFromObs()
{
    // The password goes even when there is no connection to end.
    endpoint_.password.clear();
    if (state_ == State::Disconnected)
        return;
    // An end asked for by the caller takes the same way as a lost connection: pending requests are
    // answered with Dropped and failed() is emitted.
    fail(ObsError::Dropped);
}

void ObsConnection::closeSocket()
{
    if (!socket_)
        return;
    // The order matters. socket_ is cleared first so that the slots' checks see no socket, and the
    // signals are cut before abort() so that closing does not come back as another error.
    // deleteLater() is needed because this can run inside one of the socket's own signals.
    QWebSocket *socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

QString ObsConnection::messageLimitText() const
{
    // Whole megabytes are shown from 1 MB up, rounded down: 16777216 gives "16 MB", 2621440 gives
    // "2 MB" and 1500 gives "1500 bytes".
    return messageLimit_ >= (qint64(1) << 20) ? QStringLiteral("%1 MB").arg(messageLimit_ >> 20)
                                              : QStringLiteral("%1 bytes").arg(messageLimit_);
}

void ObsConnection::onConnected()
{
    // Nothing is sent yet: the server speaks first, and its Hello is what onHello answers.
    setState(State::Identifying);
}

void ObsConnection::onDisconnected()
{
    if (!socket_)
        return;
    if (state_ == State::Connecting) {
        onSocketError(); // never opened: the socket's error says why
        return;
    }
    // Once the socket has been open, the server's close code is the best account of why it ended;
    // a code without a case of its own counts as Dropped.
    const quint16 code = static_cast<quint16>(socket_->closeCode());
    if (code == QWebSocketProtocol::CloseCodeTooMuchData)
        fail(ObsError::TooLarge, messageLimitText());
    else if (code == CloseAuthenticationFailed)
        fail(ObsError::WrongPassword);
    else if (code == CloseUnsupportedRpcVersion)
        fail(ObsError::OldProtocol);
    else
        fail(ObsError::Dropped);
}

void ObsConnection::onSocketError()
{
    if (!socket_)
        return;
    const auto error = socket_->error();
    // After the opening, the close code says more than this error, so onDisconnected decides. The
    // two cannot call each other endlessly: it comes back here only while Connecting, and this
    // branch excludes that state.
    if (error == QAbstractSocket::RemoteHostClosedError && state_ != State::Connecting) {
        onDisconnected();
        return;
    }
    // A refused connection looks the same whether OBS Studio is not running or its server is
    // switched off; serverEnabled decides which of the two is reported.
    if (state_ == State::Connecting && error == QAbstractSocket::ConnectionRefusedError) {
        fail(endpoint_.serverEnabled ? ObsError::NotRunning : ObsError::ServerOff);
        return;
    }
    if (state_ == State::Ready || state_ == State::Identifying) {
        fail(ObsError::Dropped);
        return;
    }
    fail(ObsError::Other, socket_->errorString());
}

void ObsConnection::onMessage(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(ObsError::NotJson);
        return;
    }
    const QJsonObject message = doc.object();
    const QJsonValue op = message.value(QLatin1String("op"));
    const QJsonObject d = message.value(QLatin1String("d")).toObject();
    if (!op.isDouble()) {
        // obs-websocket 4 sends messages without an operation code.
        fail(ObsError::OldProtocol);
        return;
    }
    switch (op.toInt()) {
    case OpHello:
        onHello(d);
        break;
    case OpIdentified:
        // An Identified outside the handshake is ignored, so ready() is emitted once per
        // connection.
        if (state_ != State::Identifying)
            break;
        handshakeTimer_->stop();
        setState(State::Ready);
        // Requests held back during the handshake go out in the order they were asked for, before
        // ready() is emitted. One whose time limit has passed is no longer in pending_ and is
        // skipped.
        for (const QString &id : std::as_const(unsent_)) {
            auto it = pending_.find(id);
            if (it != pending_.end() && !it->sent) {
                it->sent = true;
                send(it->message);
            }
        }
        unsent_.clear();
        emit ready();
        break;
    case OpEvent:
        emit eventReceived(d.value(QLatin1String("eventType")).toString(),
                           d.value(QLatin1String("eventData")).toObject());
        break;
    case OpRequestResponse:
        onResponse(d);
        break;
    case OpRequestBatchResponse:
        onBatchResponse(d);
        break;
    default:
        break;
    }
}

void ObsConnection::onHello(const QJsonObject &d)
{
    // Only a Hello during the handshake is answered; a later one would otherwise start a second
    // Identify.
    if (state_ != State::Identifying)
        return;
    serverVersion_ = d.value(QLatin1String("obsWebSocketVersion")).toString();
    // A missing "rpcVersion" reads as 0 and so fails here as well.
    if (d.value(QLatin1String("rpcVersion")).toInt() < 1) {
        fail(ObsError::OldProtocol);
        return;
    }
    QJsonObject identify{{QStringLiteral("rpcVersion"), 1},
                         {QStringLiteral("eventSubscriptions"), EventSubscriptions}};
    // The server includes this object only when it wants a password; without it Identify goes out
    // with no answer, even if the endpoint has a password.
    const QJsonValue auth = d.value(QLatin1String("authentication"));
    if (auth.isObject()) {
        if (endpoint_.password.isEmpty()) {
            fail(ObsError::PasswordNeeded);
            return;
        }
        const QJsonObject challenge = auth.toObject();
        identify.insert(QStringLiteral("authentication"),
                        obsAuthAnswer(endpoint_.password,
                                      challenge.value(QLatin1String("salt")).toString(),
                                      challenge.value(QLatin1String("challenge")).toString()));
    }
    // The answer is computed by now, so the password is not needed again; a new connection takes
    // it from the endpoint given to connectTo.
    endpoint_.password.clear();
    QString message;
    jsontext::appendObject(message,
                           {{QStringLiteral("op"), OpIdentify}, {QStringLiteral("d"), identify}});
    send(message);
}

void ObsConnection::onResponse(const QJsonObject &d)
{
    const QString id = d.value(QLatin1String("requestId")).toString();
    const auto it = pending_.constFind(id);
    // An unknown id is an answer that came after its request was finished, for example by the time
    // limit, and is dropped. A single answer to a batch's id is ignored too.
    if (it == pending_.constEnd() || it->batchDone)
        return;
    finish(id, replyOf(d));
}

void ObsConnection::onBatchResponse(const QJsonObject &d)
{
    const QString id = d.value(QLatin1String("requestId")).toString();
    const auto it = pending_.constFind(id);
    if (it == pending_.constEnd() || !it->batchDone)
        return;
    const QJsonArray answers = d.value(QLatin1String("results")).toArray();
    // The types are copied because finish erases the entry that it points to.
    const QStringList types = it->batchTypes;
    QVector<ObsReply> results;
    results.reserve(types.size());
    // The loop runs over the requests, not the answers, so the handler gets one reply per request,
    // matched by position. Three requests with two answers give a third reply marked "no answer".
    for (qsizetype i = 0; i < types.size(); ++i) {
        ObsReply reply;
        if (i < answers.size()) {
            reply = replyOf(answers.at(i).toObject());
        } else {
            // A batch stopped short (haltOnFailure on the server's side).
            reply.error = ObsError::RequestFailed;
            reply.errorText = obsErrorText(ObsError::RequestFailed, QStringLiteral("no answer"));
        }
        reply.requestType = types.at(i);
        reply.requestId = id;
        results.append(std::move(reply));
    }
    finish(id, {}, std::move(results));
}

void ObsConnection::onTimeLimit(const QString &requestId)
{
    // Only this request ends; the connection stays open, and an answer that comes later finds no
    // entry in pending_.
    ObsReply reply;
    reply.error = ObsError::TimedOut;
    reply.errorText = obsErrorText(ObsError::TimedOut);
    finish(requestId, std::move(reply));
}

void ObsConnection::finish(const QString &requestId, ObsReply reply, QVector<ObsReply> results)
{
    auto it = pending_.find(requestId);
    if (it == pending_.end())
        return;
    // The entry is taken out before any handler runs. A handler may send new requests, which
    // change pending_ and would invalidate the iterator, and a second finish for the same id
    // returns above, so done is called once.
    Pending p = std::move(*it);
    pending_.erase(it);
    if (p.timer) {
        p.timer->stop();
        // On a time limit this timer is the one whose signal is being handled, so it must not be
        // deleted on the spot.
        p.timer->deleteLater();
    }
    reply.requestId = requestId;
    if (!p.batchDone) {
        reply.requestType = p.type;
        if (p.done)
            p.done(reply);
        emit replied(reply);
        return;
    }
    // No results means the whole batch ended in one way, by time limit or connection failure, and
    // reply is copied for each request with its own type.
    if (results.isEmpty()) {
        for (const QString &type : std::as_const(p.batchTypes)) {
            reply.requestType = type;
            results.append(reply);
        }
    }
    p.batchDone(results);
    for (const ObsReply &r : std::as_const(results))
        emit replied(r);
}

QString ObsConnection::request(const QString &type, const QJsonObject &data, ReplyHandler done)
{
    // Single requests and batches share one counter, which runs on across connections, so an id
    // from an earlier connection is not given out again.
    const QString id = QString::number(nextId_++);
    Pending p;
    p.type = type;
    // The message is put together as text: a first request for "GetVersion" without data becomes
    // {"op":6,"d":{"requestId":"1","requestType":"GetVersion"}}.
    p.message = QStringLiteral("{\"op\":%1,\"d\":{\"requestId\":").arg(OpRequest);
    appendJsonStringLiteral(p.message, id);
    p.message += u',';
    appendRequest(p.message, type, data);
    p.message += QLatin1String("}}");
    p.done = std::move(done);
    return enqueue(id, std::move(p));
}

QString ObsConnection::requestBatch(const QVector<ObsBatchRequest> &requests, BatchHandler done)
{
    const QString id = QString::number(nextId_++);
    Pending p;
    p.type = QStringLiteral("RequestBatch");
    // Written as text straight away: a snapshot's batches hold hundreds of
    // requests, and a document of them would be built only to be written.
    QString &m = p.message;
    m = QStringLiteral("{\"op\":%1,\"d\":{\"requestId\":").arg(OpRequestBatch);
    appendJsonStringLiteral(m, id);
    m += QStringLiteral(",\"haltOnFailure\":false,\"executionType\":%1,\"requests\":[")
             .arg(ExecutionSerialRealtime);
    // This is only an estimate to save reallocations; longer requests still fit, as the string
    // grows.
    m.reserve(m.size() + requests.size() * 80);
    p.batchTypes.reserve(requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (i > 0)
            m += u',';
        m += u'{';
        appendRequest(m, requests.at(i).type, requests.at(i).data);
        m += u'}';
        p.batchTypes << requests.at(i).type;
    }
    m += QLatin1String("]}}");
    // A set batchDone is what marks an entry as a batch. Without a handler an empty function takes
    // its place, or onBatchResponse would ignore the answer and finish would treat the entry as a
    // single request.
    p.batchDone = done ? std::move(done) : [](const QVector<ObsReply> &) {};
    return enqueue(id, std::move(p));
}

QString ObsConnection::enqueue(const QString &id, Pending p)
{
    p.timer = new QTimer(this);
    p.timer->setSingleShot(true);
    connect(p.timer, &QTimer::timeout, this, [this, id] { onTimeLimit(id); });

    if (state_ == State::Disconnected) {
        // Answered from the event loop, like every other reply.
        pending_.insert(id, std::move(p));
        // The reason the last connection ended is passed on, such as WrongPassword; with none
        // recorded the request fails as NotRunning. The request's own timer is never started on
        // this path.
        const ObsError why = error_ == ObsError::None ? ObsError::NotRunning : error_;
        QTimer::singleShot(0, this, [this, id, why] {
            ObsReply reply;
            reply.error = why;
            reply.errorText = obsErrorText(why);
            finish(id, std::move(reply));
        });
        return id;
    }
    // The limit runs from here, so time spent waiting for the handshake counts towards it.
    p.timer->start(timeLimit_);
    if (state_ == State::Ready) {
        p.sent = true;
        send(p.message);
        // Once sent, the text is of no more use, and a batch's can be large.
        p.message = {};
    } else {
        unsent_.append(id);
    }
    pending_.insert(id, std::move(p));
    return id;
}

void ObsConnection::send(const QString &message)
{
    if (socket_)
        socket_->sendTextMessage(message);
}

void ObsConnection::fail(ObsError error, const QString &detail)
{
    // The first reason wins: a further call for a connection already ended does nothing, so
    // failed() is not repeated.
    if (state_ == State::Disconnected && !socket_)
        return;
    handshakeTimer_->stop();
    closeSocket();
    endpoint_.password.clear();
    // Read before setState changes it, since the requests' error below depends on it.
    const bool wasReady = state_ == State::Ready;
    error_ = error;
    // A request cut off by a closing connection: the connection was lost
    // for it, unless the reason says more (a reply that is not JSON).
    errorText_ = obsErrorText(error, detail);
    // State and error are in place before any handler runs, so a handler that sends a new request
    // gets it answered through the Disconnected branch of enqueue.
    setState(State::Disconnected);
    unsent_.clear();
    // A wrong password during the handshake reaches the waiting requests as WrongPassword. In a
    // Ready connection the same error gives them Dropped, while error() keeps the precise cause.
    const ObsError forRequests = (error == ObsError::NotJson || error == ObsError::TimedOut ||
                                  error == ObsError::TooLarge || !wasReady)
                                     ? error
                                     : ObsError::Dropped;
    // The ids are copied because finish removes entries and handlers may add new ones during the
    // loop. A hash has no fixed order, so these replies need not come in the order of the
    // requests.
    const QStringList ids = pending_.keys();
    for (const QString &id : ids) {
        ObsReply reply;
        reply.error = forRequests;
        reply.errorText = obsErrorText(forRequests, detail);
        finish(id, std::move(reply));
    }
    // Comes last, so the requests pending at the failure have had their replies by the time a slot
    // hears of it.
    emit failed(error, errorText_);
}

} // namespace tessary
