#include "platform/Host.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace platform {

void writeExactly(std::FILE *stream, std::string_view bytes)
{
#ifdef _WIN32
    // Text mode would turn every "\n" into CR LF.
    _setmode(_fileno(stream), _O_BINARY);
#endif
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace platform
