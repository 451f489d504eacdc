// Standard output through one buffer: text becomes UTF-8 with "\n" line ends
// on every host and leaves in large writes, not one per line. A migration of
// thousands of small files logs ten lines per file; written one by one they
// cost more than the copies. A line never waits longer than a moment,
// though: a thread of its own sends what has waited as soon as the output
// has been quiet for a little while (the command waits on a copy, or on the
// disk), and in any case once a line has waited the longest wait. So a
// migration's log shows as it runs, and the line that announces a long copy
// shows while that copy runs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace tessary::cli {

class BufferedOutput
{
public:
    // longestWait: how long a line may wait for others before it leaves;
    // quiet: how long a pause in the writes may be before what waits leaves.
    explicit BufferedOutput(std::FILE *stream,
                            std::chrono::milliseconds longestWait = std::chrono::milliseconds(100),
                            std::chrono::milliseconds quiet = std::chrono::milliseconds(5));
    ~BufferedOutput();
    BufferedOutput(const BufferedOutput &) = delete;
    BufferedOutput &operator=(const BufferedOutput &) = delete;

    // After the first failed write (a full disk, a reader that went away)
    // nothing more is written: the command itself runs to its end all the same.
    void write(const QString &text);
    void flush();

    bool failed() const;
    QString error() const;

private:
    using Clock = std::chrono::steady_clock;

    void flushLocked();
    void sendWhatWaited();

    std::FILE *m_stream;
    std::chrono::milliseconds m_longestWait;
    std::chrono::milliseconds m_quiet;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QStringEncoder m_encoder;
    QByteArray m_buffer;
    Clock::time_point m_firstWaiting; // when the oldest line in the buffer came
    std::uint64_t m_writes = 0;       // writes so far
    bool m_failed = false;
    bool m_ending = false;
    QString m_error;
    std::thread m_sender; // last: starts once everything above is ready
};

} // namespace tessary::cli
