// Stop requests on Windows: the console's Ctrl+C and Ctrl+Break events,
// which the system delivers on a thread of its own.
#include "platform/StopRequests.h"

#include <mutex>
#include <windows.h>

namespace platform {

struct StopRequests::State
{
    std::mutex mutex;
    std::function<void()> handler;
};

namespace {

// The console's handler routine takes no argument of ours, so the one
// object's state is found here; main creates exactly one.
std::mutex g_currentMutex;
std::shared_ptr<StopRequests::State> g_current;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    std::shared_ptr<StopRequests::State> state;
    {
        const std::lock_guard<std::mutex> lock(g_currentMutex);
        state = g_current;
    }
    std::function<void()> handler;
    if (state) {
        const std::lock_guard<std::mutex> lock(state->mutex);
        handler = state->handler;
    }
    if (!handler)
        return FALSE; // the default: the process ends
    handler();
    return TRUE;
}

} // namespace

StopRequests::StopRequests() : m_state(std::make_shared<State>())
{
    {
        const std::lock_guard<std::mutex> lock(g_currentMutex);
        g_current = m_state;
    }
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopRequests::~StopRequests()
{
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    const std::lock_guard<std::mutex> lock(g_currentMutex);
    g_current.reset();
}

void StopRequests::setHandler(std::function<void()> handler)
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->handler = std::move(handler);
}

} // namespace platform
