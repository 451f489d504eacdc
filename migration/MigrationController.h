// Runs migration attempts for the window: the questions on the user-interface
// thread, the copies and the rewriting on a worker thread, the log lines and
// the progress back to the "Log" tab in batches.
//
// The window (TForm1) starts attempts from MigrateButtonClick, enters the
// migration state on migrationStateEntered, takes the rewritten text from
// attemptFinished and leaves the state through Button4Click. Until
// attemptFinished, everything that reads or changes the held text, the
// catalogue or the exclusion marks stays disabled; "Close" is held back by
// the log tab itself.
#pragma once

#include "migration/MigrationCommand.h"
#include "migration/MigrationSession.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <memory>

namespace tessary {

class LogTab;

class MigrationController : public QObject
{
    Q_OBJECT
public:
    // logTab (optional) is fed with the lines, the progress and the colour.
    // clock: the system's when null.
    MigrationController(LogTab *logTab, MigrationQuestions &questions, QObject *parent = nullptr,
                        const MigrationClock *clock = nullptr);
    ~MigrationController() override;

    // Starts an attempt: asks the questions now, then copies in the
    // background. False when an attempt is still running.
    bool MigrateButtonClick(MigrationInputs inputs);

    bool isRunning() const { return m_session.attemptRunning(); }
    bool canClose() const { return !isRunning(); }

    // "Close": leaves the migration state. The text to put back into the
    // held text, when an attempt stored one.
    std::optional<HeldText> Button4Click();

    const MigrationSession &session() const { return m_session; }

signals:
    void migrationStateEntered();
    void logLinesAdded(const QStringList &lines);
    void progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void attemptFinished(const tessary::MigrationOutcome &outcome);
    void migrationStateLeft();

private:
    // Lines and progress from any thread, delivered on this object's thread.
    void queueLine(const QString &line);
    void queueProgress(const MigrationProgress &progress);
    void scheduleDeliveryLocked();
    void deliver();
    void finish(const MigrationOutcome &outcome);
    void backgroundEnded();

    LogTab *m_logTab;
    MigrationQuestions &m_questions;
    SystemClock m_systemClock;
    const MigrationClock &m_clock;
    std::unique_ptr<TimestampedLog> m_log;
    MigrationSession m_session;
    std::shared_ptr<MigrationCommand> m_command;
    QFutureWatcher<MigrationOutcome> m_watcher;

    QMutex m_pendingMutex;
    QStringList m_pendingLines;
    std::optional<MigrationProgress> m_pendingProgress;
    bool m_deliveryScheduled = false;
};

} // namespace tessary
