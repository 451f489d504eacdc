// Stand-ins for the migration's log and clock: a log that records the bare
// messages and a clock that always says 7 March 2024, 09:05:03.042.
#pragma once

#include "migration/MigrationLog.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

namespace tessary::test {

class RecordingLog : public MigrationLog
{
public:
    void LogmeMig(const QString &MyMessage) override { messages << MyMessage; }
    QStringList messages;
};

class FixedClock : public platform::Clock
{
public:
    platform::LocalDateTime now() const override { return at; }
    platform::LocalDateTime at{2024, 3, 7, 9, 5, 3, 42};
};

// A fixed clock that can hold a running attempt: once holdUntil is set, the
// first log line stamped on another thread than the test's waits (ten
// seconds at most) until holdUntil says true. So a test acts while an attempt
// is certainly running, with no timing guesses.
class HeldClock : public FixedClock
{
public:
    platform::LocalDateTime now() const override
    {
        if (holdUntil && QThread::currentThread() != m_testThread && !m_held.exchange(true)) {
            QDeadlineTimer deadline(10000);
            while (!holdUntil() && !deadline.hasExpired())
                QThread::msleep(1);
        }
        return FixedClock::now();
    }
    // True once a worker has reached the hold.
    bool holding() const { return m_held; }

    std::function<bool()> holdUntil;

private:
    QThread *m_testThread = QThread::currentThread();
    mutable std::atomic<bool> m_held{false};
};

} // namespace tessary::test
