/*
 * Sends bytes to a stdio stream unchanged, with any failure returned to the caller and, on
 * request, described in the system's own words.
 */
#include "platform/CodePage.h"
#include "platform/Host.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

namespace platform {

bool writeExactly(std::FILE *stream, std::string_view bytes, std::u16string *error)
{
#ifdef _WIN32
    // Text mode would turn every "\n" into CR LF.
    _setmode(_fileno(stream), _O_BINARY);
#endif
    // A code left over from an earlier call would otherwise be reported; if the failing call sets
    // none, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                         std::fflush(stream) == 0;
    if (!written && error)
        *error = decodeUtf8(std::generic_category().message(errno != 0 ? errno : EIO));
    return written;
}

void ignoreBrokenPipes()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

} // namespace platform
