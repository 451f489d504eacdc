/*
 * Runs one check per path on worker threads while the calling thread supervises: it serves the
 * hooks, enforces the time limit and collects the answers. Workers and caller share one Pool and,
 * once the workers run, touch its changing fields only under its mutex; the check and both hooks
 * run with the mutex released. A path goes from Waiting through Running to Settled, or straight to
 * Settled when it is given up untried. The supervising loop ends when every path is settled or a
 * stop is requested.
 */
#include "platform/PathChecks.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How often the caller looks at its stop request while it waits.
constexpr std::chrono::milliseconds stopPoll{20};

enum class State
{
    Waiting,
    Running,
    Settled,
};

// A worker's current check, seen by the caller for the time limit.
struct Slot
{
    bool busy = false;
    std::size_t index = 0;
    Clock::time_point started;
};

// Everything the workers touch. Shared, because an abandoned worker may
// outlive the call that started it.
struct Pool
{
    // paths.size() reads the member, since the parameter has been moved from, so paths must stay
    // declared before state and answers.
    Pool(std::vector<std::u16string> p, PresenceCheck c)
        : paths(std::move(p)), check(std::move(c)), state(paths.size(), State::Waiting),
          answers(paths.size())
    {}

    const std::vector<std::u16string> paths;
    const PresenceCheck check;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<State> state;
    std::vector<PathAnswer> answers;
    std::vector<Slot> slots;
    std::size_t next = 0;
    std::size_t settled = 0;
    bool stop = false;
};

void work(const std::shared_ptr<Pool> &pool, std::size_t slot)
{
    std::unique_lock<std::mutex> lock(pool->mutex);
    while (!pool->stop && pool->next < pool->paths.size()) {
        const std::size_t index = pool->next++;
        pool->state[index] = State::Running;
        pool->slots[slot] = {true, index, Clock::now()};
        lock.unlock();
        const Presence presence = pool->check(pool->paths[index]);
        lock.lock();
        // Cleared even when the answer comes too late, so that checkPaths joins this thread at the
        // end instead of detaching it.
        pool->slots[slot].busy = false;
        // Given up meanwhile: another worker has taken this one's place.
        if (pool->state[index] == State::Settled)
            return;
        pool->answers[index].presence = presence;
        pool->state[index] = State::Settled;
        ++pool->settled;
        pool->changed.notify_all();
    }
}

// The caller holds the mutex and passes an index not yet settled, or settled would count it twice.
// A worker still busy with the path later finds it Settled and drops its own answer.
void giveUp(Pool &pool, std::size_t index)
{
    pool.answers[index] = {Presence::Missing, false};
    pool.state[index] = State::Settled;
    ++pool.settled;
}

} // namespace

PathCheckResult checkPaths(const std::vector<std::u16string> &paths, const PresenceCheck &check,
                           const PathCheckSettings &settings, const PathCheckHooks &hooks)
{
    const auto pool = std::make_shared<Pool>(paths, check);
    const std::size_t total = paths.size();
    // Three paths with 32 workers start three threads, zero or negative workers count as one, and
    // no paths give width 0, which skips the loop below.
    const std::size_t width = std::min<std::size_t>(std::max(settings.workers, 1), total);
    std::vector<std::thread> threads;
    // Room for the first width threads and their replacements: with width 32, the first 31 hanging
    // checks each bring a new worker and the 32nd does not, so at most 63 exist. Slot s belongs to
    // thread s, which the final loop relies on.
    threads.reserve(2 * width);
    pool->slots.reserve(2 * width);
    const auto startWorker = [&] {
        pool->slots.emplace_back();
        threads.emplace_back(work, pool, pool->slots.size() - 1);
    };

    PathCheckResult result;
    std::unique_lock<std::mutex> lock(pool->mutex);
    for (std::size_t i = 0; i < width; ++i)
        startWorker();
    std::size_t hanging = 0;
    std::size_t reported = 0;
    while (pool->settled < total) {
        if (hooks.stopRequested) {
            lock.unlock();
            const bool stop = hooks.stopRequested();
            lock.lock();
            if (stop) {
                result.stopped = true;
                break;
            }
        }
        if (hooks.progress && pool->settled != reported) {
            reported = pool->settled;
            lock.unlock();
            hooks.progress(reported);
            lock.lock();
            // Workers may have settled more while the mutex was free, and their notifications are
            // gone, so the loop condition is tested again before any wait.
            continue;
        }

        const Clock::time_point now = Clock::now();
        Clock::time_point wake = now + stopPoll;
        const std::size_t slotCount = pool->slots.size();
        for (std::size_t s = 0; s < slotCount; ++s) {
            const Slot slot = pool->slots[s];
            // An abandoned check leaves its slot busy but its path Settled; skipping it keeps
            // hanging from counting it twice.
            if (!slot.busy || pool->state[slot.index] != State::Running)
                continue;
            const Clock::time_point deadline = slot.started + settings.timeLimit;
            if (deadline > now) {
                wake = std::min(wake, deadline);
                continue;
            }
            giveUp(*pool, slot.index);
            if (++hanging < width)
                startWorker();
        }
        // As many hanging checks as workers: whatever stands behind them
        // is not answering either.
        if (hanging >= width) {
            // Only paths not yet begun are given up here. Checks still running keep their own
            // deadlines, and the loop goes on until they settle.
            for (; pool->next < total; ++pool->next)
                giveUp(*pool, pool->next);
        }
        if (pool->settled < total)
            pool->changed.wait_until(lock, wake);
    }
    // Set under the mutex, so an idle worker cannot begin another path. The busy flags read below
    // therefore pick out the threads that a join could block on.
    pool->stop = true;
    if (hooks.progress && !result.stopped && reported != pool->settled) {
        reported = pool->settled;
        lock.unlock();
        hooks.progress(reported);
        lock.lock();
    }
    // A worker in a check that was given up (or stopped) finishes on its
    // own; every other one ends now.
    std::vector<bool> busy;
    for (const Slot &slot : pool->slots)
        busy.push_back(slot.busy);
    // After a stop, unsettled paths still hold the default answer, Missing with answered true;
    // only result.stopped warns of them.
    result.answers = pool->answers;
    lock.unlock();
    for (std::size_t t = 0; t < threads.size(); ++t) {
        if (busy[t])
            threads[t].detach();
        else
            threads[t].join();
    }
    return result;
}

// The sleep is part of the check, so checkPaths counts it toward the time limit.
PresenceCheck withLatency(PresenceCheck check, std::chrono::microseconds delay)
{
    return [check = std::move(check), delay](const std::u16string &path) {
        std::this_thread::sleep_for(delay);
        return check(path);
    };
}

} // namespace platform
