// The local clock and the regional time separator on Windows.
#include "platform/Clock.h"
#include "platform/WideString.h"

namespace platform {

LocalDateTime localNow()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    LocalDateTime result;
    result.year = now.wYear;
    result.month = now.wMonth;
    result.day = now.wDay;
    result.hour = now.wHour;
    result.minute = now.wMinute;
    result.second = now.wSecond;
    result.millisecond = now.wMilliseconds;
    return result;
}

std::u16string regionalTimeSeparator()
{
    // Room for 16 units, the terminating NUL included.
    wchar_t separator[16] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, separator, 16);
    // The count includes the terminating NUL: 0 is a failed call and 1 an empty separator, and
    // both fall back to a colon. A separator of one character gives 2, so one unit is passed on.
    if (length <= 1)
        return u":";
    return detail::fromWide(separator, static_cast<std::size_t>(length - 1));
}

} // namespace platform
