// What kind of system the program runs on, where the rest of the program
// must spell something the system's way.
#pragma once

#include <cstdio>
#include <string>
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
// False when the system refused them (a full disk, a closed pipe); error
// then gets its reason.
bool writeExactly(std::FILE *stream, std::string_view bytes, std::u16string *error = nullptr);

// A write to a pipe whose reader has gone fails with an error instead of
// ending the process (POSIX: SIGPIPE ignored; Windows has no such signal).
void ignoreBrokenPipes();

} // namespace platform
