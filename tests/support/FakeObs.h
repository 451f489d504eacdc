// A scripted stand-in for OBS Studio's WebSocket server, in the test's own
// process: it listens on a free loopback port, greets with Hello (with or
// without a password challenge), checks Identify and answers requests from
// a small model of a running OBS Studio (inputs, filters, collections,
// outputs), one request or a batch at a time. Single faults can be scripted
// per request type, inside a batch too.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QWebSocket;
class QWebSocketServer;

namespace tessary::test {

class FakeObs : public QObject
{
    Q_OBJECT
public:
    // What the stand-in does with a request of one type.
    enum class Fault
    {
        None,    // answers from its model
        Drop,    // closes the connection instead of answering
        NotJson, // answers with a text that is not JSON
        Silent,  // never answers
        Refuse,  // answers result false, code 600 (resource not found)
        Huge,    // answers with a message of hugeBytes (its data padded)
    };

    struct Input
    {
        QString name;
        QString kind; // "ffmpeg_source", "image_source", ...
        QJsonObject settings;
        // Filters by name: kind and settings.
        QVector<QPair<QString, QPair<QString, QJsonObject>>> filters;
        bool refuseSettings = false; // SetInputSettings fails for it
    };

    struct Scene
    {
        QString name;
        QStringList items; // the sources it shows, by name
    };

    explicit FakeObs(QObject *parent = nullptr);
    ~FakeObs() override;

    quint16 port() const;

    // The greeting: no password means no challenge; rpcVersion 0 leaves the
    // member out (as a server that speaks no protocol 5).
    QString password;
    int helloRpcVersion = 1;
    // A Hello padded to this many bytes (0: as OBS Studio sends it), and the
    // size of a Huge answer.
    qint64 helloBytes = 0;
    qint64 hugeBytes = qint64(200) << 20;
    // The size of the frames a message is sent in; 0: Qt's own (512 KiB).
    quint64 frameBytes = 0;
    // The largest message sent so far, in bytes.
    qint64 largestSent = 0;

    // The model.
    QStringList collections{QStringLiteral("Show")};
    QString currentCollection = QStringLiteral("Show");
    QVector<Input> inputs;
    QVector<Scene> scenes;
    bool streaming = false;
    bool recording = false;
    // SetCurrentSceneCollection answers success; whether it switches (and
    // sends CurrentSceneCollectionChanged) is this.
    bool switchesCollections = true;

    QHash<QString, Fault> faults;
    // Every request received: type, data.
    // Batches count once each here, and their requests one by one above.
    QVector<QPair<QString, QJsonObject>> received;
    int batchesReceived = 0;

    Input *input(const QString &name);
    void sendEvent(const QString &type, const QJsonObject &data);
    void dropClients();
    // As OBS Studio quitting and starting again: nothing listens on the port
    // between the two.
    void quit();
    bool startAgain();

private:
    void onNewConnection();
    // Sends text, padded to padTo bytes (0: as it is) inside its "d".
    void send(QWebSocket *client, QString text, qint64 padTo = 0);
    void onMessage(QWebSocket *client, const QString &text);
    void answer(QWebSocket *client, const QJsonObject &request);
    void answerBatch(QWebSocket *client, const QJsonObject &batch);
    // Acts out a fault that leaves the request without answer; true then.
    bool faulted(QWebSocket *client, const QString &type);
    // One answer's d as text, with the request's id when it has one; ok
    // tells how it went.
    void appendResult(QString &out, const QString &type, const QJsonObject &data,
                      const QJsonValue &requestId, bool &ok);
    void afterAnswer(const QString &type, const QJsonObject &data, bool ok);
    // The model's answer: ok, comment, responseData.
    QJsonObject respond(const QString &type, const QJsonObject &data, bool &ok, QString &comment);

    QWebSocketServer *server_ = nullptr;
    quint16 port_ = 0; // kept while it is not listening
    QVector<QPointer<QWebSocket>> clients_;
    QHash<QWebSocket *, bool> identified_;
    QHash<QString, qsizetype> inputIndex_;
};

} // namespace tessary::test
