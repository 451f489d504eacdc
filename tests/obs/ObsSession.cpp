/*
 * Turns a websocket's asynchronous JSON messages into blocking calls. Incoming text goes through
 * Connection::onMessage, which answers the server's greeting and files responses and events into
 * fields of Connection. The public methods send, then run a nested event loop in waitFor until
 * those fields show what they need, so connect() has to succeed before request() or waitForEvent()
 * can get anything.
 */
#include "ObsSession.h"

#include "ObsHeadless.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHash>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>
#include <functional>

namespace tessary::test {
namespace {

constexpr int kLimitMs = 15000;

QByteArray sha256Base64(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

struct ObsSession::Connection
{
    QWebSocket socket;
    QString password;
    bool identified = false;
    bool closed = false;
    int nextId = 0;
    QHash<QString, QJsonObject> responses;
    QStringList events;

    void onMessage(const QString &text)
    {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QJsonObject d = message.value("d").toObject();
        // The default of -1 sends a message with no numeric "op" to the default branch; a plain
        // toInt() would give 0 and treat it as a Hello.
        switch (message.value("op").toInt(-1)) {
        case 0: { // Hello
            QJsonObject identify{{"rpcVersion", 1}};
            const QJsonObject auth = d.value("authentication").toObject();
            if (!auth.isEmpty()) {
                // The secret is the Base64 text of the first hash, not its raw digest, and that
                // text is joined with the challenge and hashed again. When Hello carries no
                // authentication object, Identify goes out without this field.
                const QByteArray secret =
                    sha256Base64(password.toUtf8() + auth.value("salt").toString().toUtf8());
                identify.insert("authentication",
                                QString::fromLatin1(sha256Base64(
                                    secret + auth.value("challenge").toString().toUtf8())));
            }
            socket.sendTextMessage(compact(QJsonObject{{"op", 1}, {"d", identify}}));
            break;
        }
        case 2: // Identified
            identified = true;
            break;
        case 5: // Event
            // Only the type is kept, once per arrival, so two equal events leave two entries.
            events.append(d.value("eventType").toString());
            break;
        case 7: // RequestResponse
            // Filed by id, so a late answer to an earlier request cannot be taken for the current
            // one.
            responses.insert(d.value("requestId").toString(), d);
            break;
        default:
            break;
        }
    }

    // Runs the event loop until done() holds or the limit passes.
    bool waitFor(const std::function<bool()> &done, int limitMs)
    {
        // What is awaited may have arrived during an earlier wait, and then no further signal
        // would end the loop.
        if (done())
            return true;
        QEventLoop loop;
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        const auto check = [&] {
            if (done() || closed)
                loop.quit();
        };
        // Queued, so the check runs from the loop after onMessage has updated the fields for the
        // same message.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, check,
                         Qt::QueuedConnection);
        QObject::connect(&socket, &QWebSocket::disconnected, &loop, check, Qt::QueuedConnection);
        loop.exec();
        return done();
    }
};

ObsSession::ObsSession(ObsHeadless &obs) : obs_(obs), connection_(std::make_unique<Connection>())
{
    Connection &c = *connection_;
    c.password = obs.password();
    QObject::connect(&c.socket, &QWebSocket::textMessageReceived, &c.socket,
                     [&c](const QString &text) { c.onMessage(text); });
    QObject::connect(&c.socket, &QWebSocket::disconnected, &c.socket, [&c] { c.closed = true; });
}

// Defined here because unique_ptr needs the complete Connection to delete it.
ObsSession::~ObsSession() = default;

QString ObsSession::connect()
{
    Connection &c = *connection_;
    c.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(obs_.port())));
    c.waitFor([&c] { return c.identified; }, kLimitMs);
    obs_.noteRequest();
    if (c.identified)
        return {};
    if (c.closed)
        return QStringLiteral("closed: %1 %2")
            .arg(c.socket.closeCode())
            .arg(c.socket.closeReason());
    return QStringLiteral("no Identified within %1 s").arg(kLimitMs / 1000);
}

ObsAnswer ObsSession::request(const QString &type, const QJsonObject &data)
{
    Connection &c = *connection_;
    const QString id = QString::number(++c.nextId);
    c.socket.sendTextMessage(compact(QJsonObject{
        {"op", 6},
        {"d", QJsonObject{{"requestType", type}, {"requestId", id}, {"requestData", data}}}}));
    c.waitFor([&] { return c.responses.contains(id); }, kLimitMs);
    obs_.noteRequest();
    ObsAnswer answer;
    if (!c.responses.contains(id)) {
        answer.problem = QStringLiteral("%1: no answer").arg(type);
        return answer;
    }
    // Taking the response out keeps the hash from growing with each request.
    const QJsonObject response = c.responses.take(id);
    const QJsonObject status = response.value("requestStatus").toObject();
    answer.ok = status.value("result").toBool();
    // Type "Foo" with code 7 and comment "bar" gives "Foo: 7 bar". A missing status also counts as
    // a refusal, with code 0.
    if (!answer.ok)
        answer.problem = QStringLiteral("%1: %2 %3")
                             .arg(type)
                             .arg(status.value("code").toInt())
                             .arg(status.value("comment").toString());
    answer.data = response.value("responseData").toObject();
    return answer;
}

bool ObsSession::waitForEvent(const QString &type, int limitMs)
{
    Connection &c = *connection_;
    c.waitFor([&] { return c.events.contains(type); }, limitMs);
    // Removes one entry, so each successful call uses up one event; false means none came in time.
    return c.events.removeOne(type);
}

} // namespace tessary::test
