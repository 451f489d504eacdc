// Requests from outside to stop (POSIX: SIGINT and SIGTERM; Windows: Ctrl+C
// and Ctrl+Break in the console) turned into an ordinary call on a thread of
// their own, so that long work can end in order instead of being cut off.
//
// Create the one object first thing in main, before any other thread starts:
// on POSIX every later thread inherits the blocked signals. While a handler
// is set, a request calls it; while none is set, a request ends the process
// as it would without this object.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class StopRequests
{
public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests &) = delete;
    StopRequests &operator=(const StopRequests &) = delete;

    // Sets what a request calls; an empty function restores the default.
    void setHandler(std::function<void()> handler);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
