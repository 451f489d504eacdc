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

// The time separator of the user's regional settings (":" on most systems).
std::u16string regionalTimeSeparator();

} // namespace platform
