/*
 * Plays the part of OBS Studio's WebSocket server for tests, on a local port and with inputs,
 * scenes and collections that the test fills in. A client is greeted on connecting and must
 * identify itself before its requests are answered or events reach it. A request passes from
 * onMessage() through answer() or answerBatch() to appendResult(), which notes it in received, and
 * respond(), which works out the data. The faults set for a request type are looked up along that
 * path and can cut, garble, withhold, refuse or inflate the answer.
 */
#include "support/FakeObs.h"

#include "live/JsonText.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

namespace tessary::test {

namespace {

const QString Salt = QStringLiteral("lM1GncleQOaCu9lT1yeUZhFYnqhsLLP1G5lAGo3ixaI=");
const QString Challenge = QStringLiteral("+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=");

// The expected answer, worked out here on its own.
QString expectedAnswer(const QString &password)
{
    // Gives the Base64 text of the digest, not its raw bytes. The second round hashes that text
    // followed by the challenge, as obs-websocket's authentication prescribes.
    auto hash = [](const QByteArray &b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toBase64();
    };
    return QString::fromLatin1(hash(hash((password + Salt).toUtf8()) + Challenge.toUtf8()));
}

// The output has no spaces, and must not: the padding in send() searches for the exact text "d":{
// and would miss it in an indented form.
QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

FakeObs::FakeObs(QObject *parent) : QObject(parent)
{
    server_ = new QWebSocketServer(QStringLiteral("obs-websocket"), QWebSocketServer::NonSecureMode,
                                   this);
    // Port 0 lets the system pick a free one, so tests running side by side do not clash; port()
    // tells which.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QWebSocketServer::newConnection, this, &FakeObs::onNewConnection);
}

FakeObs::~FakeObs()
{
    dropClients();
}

quint16 FakeObs::port() const
{
    return port_ ? port_ : server_->serverPort();
}

void FakeObs::quit()
{
    // Must be read before close(), after which serverPort() gives 0. port() and startAgain() then
    // go by the remembered number, so a client can reconnect where it was.
    port_ = server_->serverPort();
    dropClients();
    server_->close();
}

bool FakeObs::startAgain()
{
    return server_->listen(QHostAddress::LocalHost, port_);
}

// The pointer leads into inputs and holds only until that list is changed. An unknown name gives
// null, after the index has been made anew.
FakeObs::Input *FakeObs::input(const QString &name)
{
    // By a name index, made again whenever the test changed the inputs: a
    // show of hundreds of inputs is asked about each of them.
    auto indexed = [&]() -> Input * {
        const auto it = inputIndex_.constFind(name);
        // Believes the index only if the position still exists and still has that name; a list
        // shortened or renamed by the test fails this and leads to a new index.
        if (it != inputIndex_.constEnd() && *it < inputs.size() && inputs[*it].name == name)
            return &inputs[*it];
        return nullptr;
    };
    if (Input *found = indexed())
        return found;
    inputIndex_.clear();
    for (qsizetype i = inputs.size() - 1; i >= 0; --i)
        inputIndex_.insert(inputs[i].name, i); // the first of a name wins
    return indexed();
}

// abort() drops the connection without a closing handshake, so a client meets a lost server and
// not an orderly goodbye.
void FakeObs::dropClients()
{
    for (const auto &c : std::as_const(clients_))
        if (c)
            c->abort();
}

// Op 5 is an event in the obs-websocket protocol. Clients that have connected but not identified
// get none.
void FakeObs::sendEvent(const QString &type, const QJsonObject &data)
{
    const QJsonObject message{
        {"op", 5},
        {"d", QJsonObject{{"eventType", type}, {"eventIntent", 2}, {"eventData", data}}}};
    for (const auto &c : std::as_const(clients_))
        if (c && identified_.value(c))
            send(c, compact(message));
}

// padTo is a wished size in bytes of UTF-8, with 0 for no padding. To be padded, the text needs a
// d object with at least one member, as the inserted member ends in a comma.
void FakeObs::send(QWebSocket *client, QString text, qint64 padTo)
{
    qint64 bytes = text.toUtf8().size();
    if (padTo > bytes) {
        // {"op":N,"d":{...}} becomes {"op":N,"d":{"padding":"xxx...",...}}.
        const qsizetype at = text.indexOf(QLatin1String("\"d\":{")) + 5;
        const QLatin1String member("\"padding\":\"\",");
        // The member without its filling takes 13 bytes. A text of 100 bytes padded to 1000 gets
        // 887 letters; one padded to 105 gets none and comes out at 113.
        const qsizetype padding = qsizetype(std::max<qint64>(padTo - bytes - member.size(), 0));
        QString padded;
        padded.reserve(text.size() + member.size() + padding);
        padded += QStringView(text).left(at);
        padded += QLatin1String("\"padding\":\"");
        padded.resize(padded.size() + padding, u'x');
        padded += QLatin1String("\",");
        padded += QStringView(text).mid(at);
        text = std::move(padded);
        bytes += member.size() + padding;
    }
    largestSent = std::max(largestSent, bytes);
    client->sendTextMessage(text);
}

void FakeObs::onNewConnection()
{
    while (QWebSocket *client = server_->nextPendingConnection()) {
        client->setParent(this);
        // Set before the greeting goes out, so that it holds for the first message too; 0 keeps
        // Qt's own frame size.
        if (frameBytes > 0)
            client->setOutgoingFrameSize(frameBytes);
        clients_.append(client);
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString &text) { onMessage(client, text); });
        connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
        QJsonObject hello{{"obsWebSocketVersion", "5.1.0"}};
        if (helloRpcVersion > 0)
            hello.insert("rpcVersion", helloRpcVersion);
        // Sent only with a password set; its absence tells the client that no authentication is
        // wanted.
        if (!password.isEmpty())
            hello.insert("authentication", QJsonObject{{"challenge", Challenge}, {"salt", Salt}});
        send(client, compact(QJsonObject{{"op", 0}, {"d", hello}}), helloBytes);
    }
}

void FakeObs::onMessage(QWebSocket *client, const QString &text)
{
    // Text that is not a JSON object gives an empty one here, whose missing op reads as -1 and is
    // ignored below.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonObject d = message.value("d").toObject();
    switch (message.value("op").toInt(-1)) {
    case 1: // Identify
        // It speaks only the version it greeted with.
        if (d.value("rpcVersion").toInt() != helloRpcVersion) {
            // Close codes from 4000 on are left to applications, and obs-websocket defines its own
            // there; Qt's enum does not name them, hence the casts.
            client->close(static_cast<QWebSocketProtocol::CloseCode>(4010),
                          "UnsupportedRpcVersion");
            return;
        }
        if (!password.isEmpty() &&
            d.value("authentication").toString() != expectedAnswer(password)) {
            client->close(static_cast<QWebSocketProtocol::CloseCode>(4009),
                          "Authentication failed.");
            return;
        }
        identified_[client] = true;
        send(client,
             compact(QJsonObject{{"op", 2}, {"d", QJsonObject{{"negotiatedRpcVersion", 1}}}}));
        return;
    case 6:
        if (!identified_.value(client)) {
            client->close(static_cast<QWebSocketProtocol::CloseCode>(4007), "Not identified");
            return;
        }
        answer(client, d);
        return;
    case 8:
        if (!identified_.value(client)) {
            client->close(static_cast<QWebSocketProtocol::CloseCode>(4007), "Not identified");
            return;
        }
        answerBatch(client, d);
        return;
    default:
        return;
    }
}

// True means that the exchange is over and the caller must send no answer. Silent keeps the
// connection open, so the client has to give up by its own time limit.
bool FakeObs::faulted(QWebSocket *client, const QString &type)
{
    switch (faults.value(type, Fault::None)) {
    case Fault::Drop:
        client->abort();
        return true;
    case Fault::NotJson:
        send(client, QStringLiteral("<html>Bad gateway</html>"));
        return true;
    case Fault::Silent:
        return true;
    // Answered after all: appendResult() turns Refuse into a failed status, and the callers pad
    // the answer for Huge.
    case Fault::Refuse:
    case Fault::None:
    case Fault::Huge:
        break;
    }
    return false;
}

// Appends one result object, the same for a single answer and within a batch, such as
// {"requestType":"SetInputSettings","requestId":"7","requestStatus":{"result":true,"code":100}}.
// ok tells the caller whether the request succeeded, which afterAnswer() needs.
void FakeObs::appendResult(QString &out, const QString &type, const QJsonObject &data,
                           const QJsonValue &requestId, bool &ok)
{
    // Written as text directly: a batch answers hundreds of requests, and
    // the stand-in's own work is no part of what the tests and benchmarks
    // measure.
    received.append({type, data});
    ok = faults.value(type) != Fault::Refuse;
    QString comment;
    QJsonObject responseData;
    if (ok)
        responseData = respond(type, data, ok, comment);
    else
        comment = QStringLiteral("No source was found by the name of `x`.");
    out += QLatin1String("{\"requestType\":");
    appendJsonStringLiteral(out, type);
    // A request that came without an id gets a result without one.
    if (!requestId.isUndefined()) {
        out += QLatin1String(",\"requestId\":");
        jsontext::appendValue(out, requestId);
    }
    // The status object stays open for the comment and is closed below. Failures share the code
    // 600 whatever their reason.
    out += ok ? QLatin1String(",\"requestStatus\":{\"result\":true,\"code\":100")
              : QLatin1String(",\"requestStatus\":{\"result\":false,\"code\":600");
    if (!comment.isEmpty()) {
        out += QLatin1String(",\"comment\":");
        appendJsonStringLiteral(out, comment);
    }
    out += u'}';
    if (ok && !responseData.isEmpty()) {
        out += QLatin1String(",\"responseData\":");
        jsontext::appendObject(out, responseData);
    }
    out += u'}';
}

// Switching waits until the answer is out, so the client sees the success first and the event
// second. Choosing the collection already current sends no event, and without switchesCollections
// the request succeeds but nothing changes.
void FakeObs::afterAnswer(const QString &type, const QJsonObject &data, bool ok)
{
    // After the answer, as OBS Studio does.
    if (ok && type == QLatin1String("SetCurrentSceneCollection") && switchesCollections) {
        const QString name = data.value("sceneCollectionName").toString();
        if (name != currentCollection) {
            currentCollection = name;
            sendEvent("CurrentSceneCollectionChanged", {{"sceneCollectionName", name}});
        }
    }
}

void FakeObs::answer(QWebSocket *client, const QJsonObject &request)
{
    const QString type = request.value("requestType").toString();
    const QJsonObject data = request.value("requestData").toObject();
    if (faulted(client, type)) {
        // Noted here because appendResult(), which otherwise does it, is not reached.
        received.append({type, data});
        return;
    }
    bool ok = false;
    QString text = QStringLiteral("{\"op\":7,\"d\":");
    appendResult(text, type, data, request.value("requestId"), ok);
    text += u'}';
    send(client, text, faults.value(type) == Fault::Huge ? hugeBytes : 0);
    afterAnswer(type, data, ok);
}

void FakeObs::answerBatch(QWebSocket *client, const QJsonObject &batch)
{
    ++batchesReceived;
    QString text = QStringLiteral("{\"op\":9,\"d\":{\"requestId\":");
    jsontext::appendValue(text, batch.value("requestId"));
    text += QLatin1String(",\"results\":[");
    // Kept for afterAnswer(), which runs only once the whole batch is answered. A later
    // GetSceneCollectionList in the same batch therefore still names the old collection.
    QVector<QPair<QString, QPair<QJsonObject, bool>>> done;
    bool huge = false;
    for (const QJsonValue &v : batch.value("requests").toArray()) {
        const QJsonObject request = v.toObject();
        const QString type = request.value("requestType").toString();
        const QJsonObject data = request.value("requestData").toObject();
        // A fault that ends the conversation ends the whole batch.
        if (faulted(client, type)) {
            // The results gathered so far are thrown away, and requests after this one are neither
            // carried out nor noted. Settings changed by earlier ones stay changed.
            received.append({type, data});
            return;
        }
        // One Huge request is enough to pad the answer to the whole batch.
        huge = huge || faults.value(type) == Fault::Huge;
        bool ok = false;
        if (!done.isEmpty())
            text += u',';
        appendResult(text, type, data, request.value("requestId"), ok);
        done.append({type, {data, ok}});
    }
    text += QLatin1String("]}}");
    send(client, text, huge ? hugeBytes : 0);
    for (const auto &r : std::as_const(done))
        afterAnswer(r.first, r.second.first, r.second.second);
}

// ok comes in as true and is cleared on failure, with the reason in comment. An empty object alone
// is no error, as the requests that set something return one too.
QJsonObject FakeObs::respond(const QString &type, const QJsonObject &data, bool &ok,
                             QString &comment)
{
    auto notFound = [&] {
        ok = false;
        comment = QStringLiteral("No source was found by the name of `%1`.")
                      .arg(data.value("inputName").toString(data.value("sourceName").toString()));
        return QJsonObject{};
    };
    if (type == QLatin1String("GetVersion"))
        return {{"obsVersion", "29.0.2"}, {"obsWebSocketVersion", "5.1.0"}, {"rpcVersion", 1}};
    if (type == QLatin1String("GetSceneCollectionList"))
        return {{"currentSceneCollectionName", currentCollection},
                {"sceneCollections", QJsonArray::fromStringList(collections)}};
    if (type == QLatin1String("GetStreamStatus"))
        return {{"outputActive", streaming}};
    if (type == QLatin1String("GetRecordStatus"))
        return {{"outputActive", recording}};
    if (type == QLatin1String("GetInputList")) {
        QJsonArray list;
        for (const Input &i : std::as_const(inputs))
            list.append(QJsonObject{
                {"inputName", i.name}, {"inputKind", i.kind}, {"unversionedInputKind", i.kind}});
        return {{"inputs", list}};
    }
    if (type == QLatin1String("GetSceneList")) {
        QJsonArray list;
        for (qsizetype i = 0; i < scenes.size(); ++i)
            list.append(QJsonObject{{"sceneName", scenes[i].name}, {"sceneIndex", int(i)}});
        return {{"scenes", list}};
    }
    if (type == QLatin1String("GetSceneItemList")) {
        for (const Scene &scene : std::as_const(scenes)) {
            if (scene.name != data.value("sceneName").toString())
                continue;
            QJsonArray items;
            // Ids are numbered by position on each call, starting at 1 in each scene, so they are
            // unique only within a scene.
            int id = 1;
            for (const QString &item : scene.items)
                items.append(QJsonObject{{"sourceName", item}, {"sceneItemId", id++}});
            return {{"sceneItems", items}};
        }
        ok = false;
        comment = QStringLiteral("No source was found by the name of `%1`.")
                      .arg(data.value("sceneName").toString());
        return {};
    }
    if (type == QLatin1String("GetInputSettings")) {
        const Input *i = input(data.value("inputName").toString());
        if (!i)
            return notFound();
        return {{"inputKind", i->kind}, {"inputSettings", i->settings}};
    }
    if (type == QLatin1String("SetInputSettings")) {
        Input *i = input(data.value("inputName").toString());
        if (!i)
            return notFound();
        // Checked before anything is stored, so a refused request leaves the settings as they
        // were.
        if (i->refuseSettings) {
            ok = false;
            comment = QStringLiteral("The input refused its settings.");
            return {};
        }
        const QJsonObject given = data.value("inputSettings").toObject();
        // A missing overlay counts as true, and only top-level keys are merged. Given {"b":3} over
        // {"a":1,"b":2}, an overlay ends with a at 1 and b at 3; without it only b remains.
        if (data.value("overlay").toBool(true)) {
            for (auto it = given.begin(); it != given.end(); ++it)
                i->settings.insert(it.key(), it.value());
        } else {
            i->settings = given;
        }
        return {};
    }
    if (type == QLatin1String("GetSourceFilterList")) {
        const Input *i = input(data.value("sourceName").toString());
        if (!i)
            return notFound();
        QJsonArray list;
        int index = 0;
        for (const auto &f : i->filters)
            list.append(QJsonObject{{"filterName", f.first},
                                    {"filterKind", f.second.first},
                                    {"filterIndex", index++},
                                    {"filterEnabled", true},
                                    {"filterSettings", f.second.second}});
        return {{"filters", list}};
    }
    if (type == QLatin1String("GetSourceFilter") ||
        type == QLatin1String("SetSourceFilterSettings")) {
        Input *i = input(data.value("sourceName").toString());
        if (!i)
            return notFound();
        for (auto &f : i->filters) {
            if (f.first != data.value("filterName").toString())
                continue;
            if (type == QLatin1String("GetSourceFilter"))
                return {{"filterKind", f.second.first}, {"filterSettings", f.second.second}};
            const QJsonObject given = data.value("filterSettings").toObject();
            for (auto it = given.begin(); it != given.end(); ++it)
                f.second.second.insert(it.key(), it.value());
            return {};
        }
        return notFound();
    }
    if (type == QLatin1String("SetCurrentSceneCollection")) {
        // Only checks the name; the switch itself is made by afterAnswer().
        if (!collections.contains(data.value("sceneCollectionName").toString())) {
            ok = false;
            comment = QStringLiteral("No scene collection was found by that name.");
        }
        return {};
    }
    ok = false;
    comment = QStringLiteral("Your request type is not valid.");
    return {};
}

} // namespace tessary::test
