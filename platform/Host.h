// What kind of system the program runs on, where the rest of the program
// must spell something the system's way.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

// True where paths have backslashes and drive colons.
constexpr bool usesWindowsPaths()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

// The line break that text handed to other programs (the clipboard) uses.
constexpr std::u16string_view textLineBreak()
{
    return usesWindowsPaths() ? std::u16string_view(u"\r\n") : std::u16string_view(u"\n");
}

// Writes bytes to a standard stream exactly as given: no line-end translation.
void writeExactly(std::FILE *stream, std::string_view bytes);

} // namespace platform
