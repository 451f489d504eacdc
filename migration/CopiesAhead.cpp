#include "migration/CopiesAhead.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "migration/MigrationProgress.h"

#include <algorithm>
#include <chrono>

namespace tessary {

namespace {

// How often a row that waits for its copy passes the running count on.
constexpr std::chrono::milliseconds kCountEvery(50);

} // namespace

int CopiesAhead::defaultThreads()
{
    const int processors = int(std::thread::hardware_concurrency());
    return std::clamp(processors, 2, 4);
}

CopiesAhead::CopiesAhead(const std::atomic<bool> *stop, int threads)
    : m_stop(stop), m_threads(threads)
{}

CopiesAhead::~CopiesAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        for (const std::unique_ptr<Job> &job : m_jobs)
            job->dropped = true;
    }
    m_work.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    for (const std::unique_ptr<Job> &job : m_jobs)
        drop(*job);
}

void CopiesAhead::add(const QString &source, const QString &target)
{
    if (m_threads <= 0)
        return;
    const QString folder = folderPart(target, hostPathStyle());
    const QString key = source + u'\n' + folder;
    if (m_queued.contains(key))
        return;
    m_queued.insert(key, m_jobs.size());
    auto job = std::make_unique<Job>();
    job->source = source;
    job->folder = folder;
    m_jobs.push_back(std::move(job));
}

void CopiesAhead::start()
{
    const std::size_t count = std::min(std::size_t(std::max(m_threads, 0)), m_jobs.size());
    for (std::size_t i = 0; i < count; ++i)
        m_workers.emplace_back([this] { work(); });
}

void CopiesAhead::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] {
            return m_ending ||
                   (m_nextToRun < m_jobs.size() && m_nextToRun < m_nextToPlace + kWindow);
        });
        if (m_ending)
            return;
        Job &job = *m_jobs[m_nextToRun++];
        if (job.state == State::Dropped)
            continue;
        if (stopRequested()) {
            job.state = State::Failed;
            jobEnded();
            continue;
        }
        job.state = State::Running;
        lock.unlock();
        const platform::CopyProgress progress = [this, &job](std::uint64_t done) {
            job.bytes = done;
            return !job.dropped && !stopRequested();
        };
        platform::StagedCopy copy =
            platform::StagedCopy::make(toU16(job.source), toU16(job.folder), progress);
        lock.lock();
        job.state = copy.ready() ? State::Done : State::Failed;
        job.copy = std::move(copy);
        if (job.state == State::Done && job.dropped)
            drop(job);
        jobEnded();
    }
}

void CopiesAhead::jobEnded()
{
    // Only a row that waits for its copy wants to hear of it.
    if (m_placeWaits)
        m_ended.notify_one();
}

void CopiesAhead::drop(Job &job)
{
    switch (job.state) {
    case State::Queued:
        job.state = State::Dropped;
        break;
    case State::Running:
        job.dropped = true; // its thread cancels the copy
        break;
    case State::Done:
        job.copy = platform::StagedCopy(); // removes it
        job.state = State::Dropped;
        break;
    case State::Failed:
    case State::Dropped:
        break;
    }
}

CopiesAhead::Placed CopiesAhead::place(const QString &source, const QString &target,
                                       ProgressMeter *meter, std::uint64_t &bytes)
{
    bytes = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto queued = m_queued.constFind(source + u'\n' + folderPart(target, hostPathStyle()));
    if (queued == m_queued.constEnd() || *queued < m_nextToPlace)
        return Placed::NotAhead;
    const std::size_t index = *queued;
    // Rows ask in their order: the copies of earlier rows that did not ask
    // for theirs are not needed.
    for (std::size_t skipped = m_nextToPlace; skipped < index; ++skipped)
        drop(*m_jobs[skipped]);
    // Threads that wait for room in the window hear that it moved on; the
    // others have work and need no wake-up.
    const bool windowWasFull = m_nextToRun >= m_nextToPlace + kWindow;
    m_nextToPlace = index + 1;
    Job &job = *m_jobs[index];
    if (index >= m_nextToRun) {
        // Not started yet: copied where it is asked for, at once.
        for (std::size_t skipped = m_nextToRun; skipped <= index; ++skipped)
            drop(*m_jobs[skipped]);
        m_work.notify_all();
        return Placed::NotAhead;
    }
    if (windowWasFull)
        m_work.notify_all();
    while (job.state == State::Running) {
        if (meter) {
            lock.unlock();
            meter->fileBytes(job.bytes);
            lock.lock();
        }
        m_placeWaits = true;
        m_ended.wait_for(lock, kCountEvery);
        m_placeWaits = false;
    }
    bytes = job.bytes;
    if (job.state != State::Done) {
        // The copy itself is tried again where it is asked for, so that a
        // failure is met, and told, as it would be without copies ahead.
        return stopRequested() ? Placed::Stopped : Placed::NotAhead;
    }
    platform::StagedCopy copy = std::move(job.copy);
    job.state = State::Dropped; // the row takes it over
    lock.unlock();

    // The count heard last, as a copy of its own reports it at its end: a
    // stop it brings about comes before the name.
    if (meter)
        meter->fileBytes(bytes);
    if (stopRequested())
        return Placed::Stopped; // the copy goes with it
    switch (copy.name(toU16(target))) {
    case platform::NoReplaceRename::Renamed:
        return Placed::Copied;
    case platform::NoReplaceRename::NameTaken:
        return Placed::NameTaken;
    case platform::NoReplaceRename::Failed:
        break;
    }
    return Placed::NotAhead;
}

} // namespace tessary
