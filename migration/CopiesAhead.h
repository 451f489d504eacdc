// Copies of many small files made ahead of the row that places them, on a
// small pool of threads. Each copy waits, complete, in the folder its target
// lies in (unnamed where the system allows, else under a partial name) and
// takes its real name only when the migration reaches its row, with one call
// that never replaces: the names, the log, the progress and a stop come in
// row order, exactly as if one file were copied after another, while the
// disk already works on the next ones.
#pragma once

#include "platform/FileSystem.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tessary {

class ProgressMeter;

class CopiesAhead
{
public:
    // stop (optional) cancels the running copies and every one still to come.
    // With no threads nothing is copied ahead.
    explicit CopiesAhead(const std::atomic<bool> *stop = nullptr, int threads = defaultThreads());
    // Stops the pool; copies that no row placed are removed.
    ~CopiesAhead();
    CopiesAhead(const CopiesAhead &) = delete;
    CopiesAhead &operator=(const CopiesAhead &) = delete;

    // Threads that copy at once: one per processor, two to four. Copying a
    // small file is mostly the processor's work, and a thread beyond the
    // processors only adds switches between them.
    static int defaultThreads();
    // Copies that may wait for their row: enough for the threads to work on
    // while the migration prepares its rows, few enough that the unnamed
    // files held open stay far below a process's limit of open files.
    static constexpr int kWindow = 128;

    // Queues a copy of source for target, or for another name in target's
    // folder, in the order the rows will ask for them. A second copy of the
    // same source into the same folder is not queued.
    void add(const QString &source, const QString &target);
    // The threads start on the queue.
    void start();

    enum class Placed
    {
        Copied,    // the copy took target's name
        NameTaken, // something holds target's name: nothing written
        Stopped,   // a stop came first: nothing written
        NotAhead,  // no copy ahead for it: the caller copies itself
    };
    // Gives source's copy made ahead target's name (in the folder it was
    // queued for), waiting for it while meter (optional) hears its running
    // count. bytes gets the count heard last. Copies queued before it that
    // were not asked for are dropped.
    Placed place(const QString &source, const QString &target, ProgressMeter *meter,
                 std::uint64_t &bytes);

private:
    enum class State
    {
        Queued,
        Running,
        Done,
        Failed,
        Dropped,
    };
    struct Job
    {
        QString source;
        QString folder;
        platform::StagedCopy copy; // the complete copy, waiting for its row
        State state = State::Queued;
        std::atomic<bool> dropped{false};
        std::atomic<std::uint64_t> bytes{0};
    };

    void work();
    // A copy ended, done or failed (the lock held).
    void jobEnded();
    bool stopRequested() const { return m_stop && m_stop->load(); }
    // Drops job (the lock held): a finished copy is removed, a running one
    // cancelled and removed by its thread.
    void drop(Job &job);

    const std::atomic<bool> *m_stop;
    int m_threads;
    std::vector<std::unique_ptr<Job>> m_jobs;
    QHash<QString, std::size_t> m_queued; // source and folder -> their job
    std::size_t m_nextToRun = 0;          // the first job no thread took yet
    std::size_t m_nextToPlace = 0;        // the first job no row asked for yet
    bool m_ending = false;
    bool m_placeWaits = false; // a row waits for its copy to end
    std::mutex m_mutex;
    std::condition_variable m_work;     // the threads wait for a copy to make
    std::condition_variable m_ended;    // a row waits for its copy
    std::vector<std::thread> m_workers; // last: joined before the rest goes
};

} // namespace tessary
