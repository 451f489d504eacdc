// Reading the time separator out of a strftime-style time format.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// The text between the hour and the minute of format ("%H:%M:%S" gives ":",
// "%T" and "%r" are expanded), or ":" when the format shows none.
std::string timeSeparatorFromFormat(std::string_view format);

} // namespace platform::detail
