// Standard output through one buffer: text becomes UTF-8 with "\n" line ends
// on every host and leaves in large writes, not one per line. A migration of
// thousands of small files logs ten lines per file; written one by one they
// cost more than the copies. A line never waits longer than a moment,
// though: a thread of its own sends what has waited, so a migration's log
// still shows as it runs, also while one long copy writes nothing.
#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace tessary::cli {

class BufferedOutput
{
public:
    // longestWait: how long a line may wait for others before it leaves.
    explicit BufferedOutput(std::FILE *stream,
                            std::chrono::milliseconds longestWait = std::chrono::milliseconds(100));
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
    void flushLocked();
    void sendWhatWaited();

    std::FILE *m_stream;
    std::chrono::milliseconds m_longestWait;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_buffer;
    std::chrono::steady_clock::time_point m_firstWaiting;
    bool m_failed = false;
    bool m_ending = false;
    QString m_error;
    std::thread m_sender; // last: starts once everything above is ready
};

} // namespace tessary::cli
