// A synchronous conversation with the OBS Studio a test started: connect,
// ask and wait for the answer, wait for an event; each with a time limit so
// a stalled OBS fails the test instead of hanging it. Every request tells
// the ObsHeadless it was made, for its quiet time before stopping.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tessary::test {

class ObsHeadless;

struct ObsAnswer
{
    bool ok = false;
    QString problem; // why not ok: no answer, or OBS Studio's refusal
    QJsonObject data;
};

class ObsSession
{
public:
    explicit ObsSession(ObsHeadless &obs);
    ~ObsSession();
    ObsSession(const ObsSession &) = delete;
    ObsSession &operator=(const ObsSession &) = delete;

    // Connects and identifies with the run's password. Returns what went
    // wrong, or an empty text.
    QString connect();

    ObsAnswer request(const QString &type, const QJsonObject &data = {});

    // Waits until OBS Studio sends an event of that type (also one that
    // came before the call and was not waited for yet).
    bool waitForEvent(const QString &type, int limitMs);

private:
    struct Connection;
    ObsHeadless &obs_;
    std::unique_ptr<Connection> connection_;
};

} // namespace tessary::test
