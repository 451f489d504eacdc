// Stop requests on POSIX: SIGINT and SIGTERM are blocked in every thread and
// taken by one watcher thread with sigwait(), where any function may run.
#include "platform/StopRequests.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace platform {

struct StopRequests::State
{
    std::mutex mutex;
    std::function<void()> handler;
    bool ending = false;
    sigset_t signals;
    sigset_t previousMask;
    std::thread watcher;
};

namespace {

void watch(StopRequests::State &state)
{
    for (;;) {
        int signal = 0;
        if (::sigwait(&state.signals, &signal) != 0)
            continue;
        std::function<void()> handler;
        {
            const std::lock_guard<std::mutex> lock(state.mutex);
            if (state.ending)
                return;
            handler = state.handler;
        }
        if (handler) {
            handler();
            continue;
        }
        // Nobody asked to hear it: the signal's default action, which ends
        // the process.
        std::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
    }
}

} // namespace

StopRequests::StopRequests() : m_state(std::make_shared<State>())
{
    sigemptyset(&m_state->signals);
    sigaddset(&m_state->signals, SIGINT);
    sigaddset(&m_state->signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &m_state->signals, &m_state->previousMask);
    m_state->watcher = std::thread(watch, std::ref(*m_state));
}

StopRequests::~StopRequests()
{
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->ending = true;
    }
    // Wakes the watcher, which sees that it is ending.
    ::pthread_kill(m_state->watcher.native_handle(), SIGTERM);
    m_state->watcher.join();
    ::pthread_sigmask(SIG_SETMASK, &m_state->previousMask, nullptr);
}

void StopRequests::setHandler(std::function<void()> handler)
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->handler = std::move(handler);
}

} // namespace platform
