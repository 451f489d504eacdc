// The local clock and the regional time separator.
#include "platform/Clock.h"

#include "platform/TimeFormat.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include "ScopedEnvironmentVariable.h"
#endif

namespace {

TEST(Clock, LocalNowIsTheLocalTimeOfDay)
{
    const std::time_t before = std::time(nullptr);
    const platform::LocalDateTime now = platform::localNow();
    const std::time_t after = std::time(nullptr);

    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    EXPECT_LE(now.second, 59);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);

    // Read back as local time, it lies between the two readings of the
    // system clock (a second of slack for rounding).
    std::tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    EXPECT_GE(seconds, before - 1);
    EXPECT_LE(seconds, after + 1);
}

TEST(Clock, RegionalTimeSeparatorIsNeverEmpty)
{
    EXPECT_FALSE(platform::regionalTimeSeparator().empty());
}

TEST(Clock, TimeSeparatorIsTheTextBetweenHourAndMinute)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%H:%M:%S", ":"},
        {"%T", ":"},
        {"%r", ":"},
        {"%R", ":"},
        {"%H.%M.%S", "."},
        {"%Hh%M", "h"},
        {"%l:%M:%S %p", ":"},
        {"%p %I:%M:%S", ":"},
        {"%k.%M", "."},
        {"%OH:%OM:%OS", ":"},
        {"%-H:%M", ":"},
        {"%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE6\x99\x82"},
        {"%H %% %M", " % "},
        // Nothing between them, no hour or no minute: the usual colon.
        {"%H%M%S", ":"},
        {"%M:%S", ":"},
        {"%H:%S", ":"},
        {"", ":"},
        {"%", ":"},
    };
    for (const auto &[format, separator] : cases) {
        SCOPED_TRACE(format);
        EXPECT_EQ(platform::detail::timeSeparatorFromFormat(format), separator);
    }
}

#ifndef _WIN32
TEST(Clock, TimeSeparatorComesFromTheEnvironmentsLocale)
{
    // The C locale's format is %H:%M:%S; an unknown locale falls back to it.
    for (const char16_t *locale : {u"C", u"no_SUCH.locale"}) {
        platform::testing::ScopedEnvironmentVariable all(u"LC_ALL", std::u16string(locale));
        EXPECT_EQ(platform::regionalTimeSeparator(), u":");
    }
}
#endif

} // namespace
