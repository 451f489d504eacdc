// The two ways a disk path is spelled. The pure path functions take the
// style so that both are tested on every host; the program uses the host's.
#pragma once

#include "platform/Host.h"

namespace tessary {

enum class PathStyle
{
    Windows, // backslashes, a drive colon
    Posix,   // slashes; a backslash and a colon are ordinary name characters
};

constexpr PathStyle hostPathStyle()
{
    return platform::usesWindowsPaths() ? PathStyle::Windows : PathStyle::Posix;
}

} // namespace tessary
