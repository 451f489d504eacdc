// The local clock and the regional time format.
#pragma once

#include <string>

namespace platform {

struct LocalDateTime
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

LocalDateTime localNow();

// The local clock as an object, so that tests can fix the time. The window
// and the migration log read the same one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    LocalDateTime now() const override { return localNow(); }
};

// The time separator of the user's regional settings (":" on most systems).
std::u16string regionalTimeSeparator();

} // namespace platform
