// Runs migration attempts for the window: the questions on the user-interface
// thread, the copies and the rewriting on a worker thread, the log lines and
// the progress back to this object's thread in batches, as signals. It knows
// no widget; the "Log" tab follows its signals (LogTab::follow).
//
// The window (TForm1) starts attempts with start(), enters the migration
// state on attemptStarted and leaves it through close(). An attempt works on
// its own copy of the catalogue and the text; until "Close" the window keeps
// the loaded collection from changing, and "Close" is refused while an
// attempt runs.
#pragma once

#include "migration/MigrationCommand.h"
#include "migration/MigrationSession.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

namespace tessary {

class MigrationController : public QObject
{
    Q_OBJECT
public:
    // clock: the system's when null.
    explicit MigrationController(MigrationQuestions &questions, QObject *parent = nullptr,
                                 const platform::Clock *clock = nullptr);
    ~MigrationController() override;

    // Starts an attempt: asks the questions now, then copies in the
    // background. False when an attempt is still running.
    bool start(MigrationInputs inputs);

    bool isRunning() const { return m_session.attemptRunning(); }

    // "Stop": the running attempt ends after its current file, with nothing
    // saved. Nothing happens when no attempt runs.
    void stop();
    // True from stop() until the next attempt starts; from any thread.
    bool stopRequested() const { return m_stopRequested; }
    // Blocks until a running attempt has ended and its end is announced
    // (closing the window, tests).
    void waitForFinished();
    bool canClose() const { return !isRunning(); }

    // "Close": leaves the migration state; false while an attempt runs.
    bool close();

    const MigrationSession &session() const { return m_session; }

signals:
    // An attempt starts: the migration state begins and the log is empty.
    void attemptStarted();
    void logLinesAdded(const QStringList &lines);
    void progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    // The session's shownResult() changed.
    void shownResultChanged();
    void attemptFinished(const tessary::MigrationOutcome &outcome);

private:
    // Lines and progress from any thread, delivered on this object's thread.
    void queueLine(const QString &line);
    void queueProgress(const MigrationProgress &progress);
    void scheduleDeliveryLocked();
    void deliver();
    void finish(const MigrationOutcome &outcome);
    void backgroundEnded();

    MigrationQuestions &m_questions;
    platform::SystemClock m_systemClock;
    const platform::Clock &m_clock;
    std::unique_ptr<TimestampedLog> m_log;
    MigrationSession m_session;
    std::shared_ptr<MigrationCommand> m_command;
    QFutureWatcher<MigrationOutcome> m_watcher;

    QMutex m_pendingMutex;
    QStringList m_pendingLines;
    std::optional<MigrationProgress> m_pendingProgress;
    bool m_deliveryScheduled = false;
    std::atomic<bool> m_stopRequested{false};
};

} // namespace tessary
