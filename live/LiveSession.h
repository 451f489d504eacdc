// The conversations with a running OBS Studio that the window and the
// command line share, each as a chain of requests over one connection:
// read what it holds now, apply relinked paths and read them back, switch to
// another collection. Everything answers through callbacks on the
// connection's thread; nothing waits.
#pragma once

#include "live/LiveSnapshot.h"
#include "live/ObsConnection.h"

#include <QObject>
#include <chrono>
#include <functional>

namespace tessary {

struct LiveApplyOutcome
{
    QStringList failed; // "input" or "input / filter": the OBS Studio's words
    LiveSnapshot after; // read back once every change was answered
};

enum class SwitchOutcome
{
    Switched,    // CurrentSceneCollectionChanged named the collection
    NotSwitched, // OBS Studio answered, but no switch followed in time
    Failed,      // the request itself failed (see the text)
};

class LiveSession : public QObject
{
    Q_OBJECT
public:
    explicit LiveSession(ObsConnection &connection, QObject *parent = nullptr);

    // The open collection, the outputs, and every input with its settings
    // and filters.
    void readSnapshot(std::function<void(const LiveSnapshot &)> done);
    // Only the open collection and the outputs (no inputs).
    void readStatus(std::function<void(const LiveSnapshot &)> done);
    // Sends every change (settings laid over the current ones), then reads
    // everything back.
    void apply(const QVector<LiveChange> &changes,
               std::function<void(const LiveApplyOutcome &)> done);
    // Asks OBS Studio to open the collection and waits up to wait for its
    // CurrentSceneCollectionChanged.
    void switchCollection(const QString &name, std::chrono::milliseconds wait,
                          std::function<void(SwitchOutcome, const QString &)> done);

private:
    ObsConnection &connection_;
};

} // namespace tessary
