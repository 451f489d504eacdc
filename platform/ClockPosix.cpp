// The local clock and the locale's time separator on POSIX systems.
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/TimeFormat.h"

#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

#ifdef __APPLE__
#include <xlocale.h>
#endif

namespace platform {

LocalDateTime localNow()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::time_t seconds = now.tv_sec;
    struct tm local;
    if (!::localtime_r(&seconds, &local))
        return {};
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second
    result.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return result;
}

std::u16string regionalTimeSeparator()
{
    // The user's locale from the environment, whatever setlocale() this
    // process did or did not call.
    const locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return u":";
    const char *format = ::nl_langinfo_l(T_FMT, locale);
    const std::string separator = detail::timeSeparatorFromFormat(format ? format : "");
    ::freelocale(locale);
    if (!isWellFormedUtf8(separator))
        return u":";
    return decodeUtf8(separator);
}

} // namespace platform
