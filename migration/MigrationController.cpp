/*
 * Runs one migration attempt at a time: start() asks the questions on the calling thread and hands
 * the plan to a worker, whose end reaches finish() through the watcher and backgroundEnded(). Log
 * lines and progress take a path of their own: they gather under a mutex until deliver() emits
 * them on this object's thread. An attempt without a plan skips the worker and goes straight to
 * finish(), which flushes the gathered lines before it announces the outcome.
 */
#include "migration/MigrationController.h"

#include "core/TextBridge.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtConcurrent>

namespace tessary {

MigrationController::MigrationController(MigrationQuestions &questions, QObject *parent,
                                         const platform::Clock *clock)
    : QObject(parent), m_questions(questions), m_clock(clock ? *clock : m_systemClock)
{
    m_log = std::make_unique<TimestampedLog>(m_clock, fromU16(platform::regionalTimeSeparator()),
                                             [this](const QString &line) { queueLine(line); });
    connect(&m_watcher, &QFutureWatcher<MigrationOutcome>::finished, this,
            &MigrationController::backgroundEnded);
}

MigrationController::~MigrationController()
{
    // The worker writes into this object's log; it must end first.
    m_watcher.waitForFinished();
}

bool MigrationController::start(MigrationInputs inputs)
{
    // Claimed before the questions are asked, so a second start() while they are open returns
    // false and leaves the running attempt's stop flag alone.
    if (!m_session.startAttempt())
        return false;
    m_stopRequested = false;
    emit attemptStarted();

    m_command = std::make_shared<MigrationCommand>(std::move(inputs), *m_log, m_clock);
    const std::optional<MigrationPlan> plan = m_command->prepare(m_questions);
    if (!plan) {
        // Without a plan the attempt ends right here: attemptFinished has been emitted before
        // start() returns true.
        finish(m_command->unchangedOutcome());
        return true;
    }
    // The worker holds its own reference to the command; nothing else it
    // touches belongs to the window.
    const std::shared_ptr<MigrationCommand> command = m_command;
    m_watcher.setFuture(QtConcurrent::run([this, command, plan = *plan] {
        return command->execute(plan, [this](const MigrationProgress &p) { queueProgress(p); });
    }));
    return true;
}

void MigrationController::stop()
{
    // m_command is still empty while attemptStarted is being emitted, although the attempt already
    // counts as running.
    if (!isRunning() || !m_command)
        return;
    m_stopRequested = true;
    m_command->requestStop();
}

void MigrationController::waitForFinished()
{
    if (!isRunning())
        return;
    m_watcher.waitForFinished();
    // The watcher announces the end through a queued event; take it now.
    QCoreApplication::sendPostedEvents(&m_watcher);
    if (isRunning())
        backgroundEnded();
}

bool MigrationController::close()
{
    if (!m_session.close())
        return false;
    emit shownResultChanged();
    return true;
}

void MigrationController::queueLine(const QString &line)
{
    const QMutexLocker lock(&m_pendingMutex);
    m_pendingLines << line;
    scheduleDeliveryLocked();
}

void MigrationController::queueProgress(const MigrationProgress &progress)
{
    const QMutexLocker lock(&m_pendingMutex);
    // A newer count replaces the waiting one, while lines add up: after reports of 1, 2 and 3
    // files, one delivery emits 3.
    m_pendingProgress = progress;
    scheduleDeliveryLocked();
}

// The caller must hold m_pendingMutex, which guards the flag as well as the waiting data.
void MigrationController::scheduleDeliveryLocked()
{
    // One queued call takes everything that arrives until it runs.
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(this, &MigrationController::deliver, Qt::QueuedConnection);
}

void MigrationController::deliver()
{
    QStringList lines;
    std::optional<MigrationProgress> progress;
    {
        const QMutexLocker lock(&m_pendingMutex);
        lines.swap(m_pendingLines);
        progress.swap(m_pendingProgress);
        // Cleared under the same lock that takes the data, so whatever arrives next queues a new
        // call. The signals go out after the unlock, so a slot that logs does not deadlock.
        m_deliveryScheduled = false;
    }
    if (!lines.isEmpty())
        emit logLinesAdded(lines);
    if (progress) {
        emit progressChanged(progress->filesDone, progress->filesTotal, qint64(progress->bytesDone),
                             qint64(progress->bytesTotal));
    }
}

void MigrationController::backgroundEnded()
{
    MigrationOutcome outcome;
    try {
        // result() rethrows an exception of the worker in this thread.
        outcome = m_watcher.result();
    } catch (const std::exception &error) {
        m_log->LogmeMig(QStringLiteral("  Migration stopped by an error: ") +
                        QString::fromLocal8Bit(error.what()));
        outcome = m_command->unchangedOutcome();
    }
    finish(outcome);
}

void MigrationController::finish(const MigrationOutcome &outcome)
{
    // The last lines go out before the end is announced; a call still queued then finds nothing
    // left to emit.
    deliver();
    m_command.reset();
    m_session.attemptEnded(outcome.result);
    emit shownResultChanged();
    emit attemptFinished(outcome);
}

} // namespace tessary
