// What a code page keeps, the same on every host.
#include "platform/CodePage.h"

namespace platform {

bool keepsBytes(std::string_view bytes, CodePage codePage)
{
    return encodeCodePage(decodeCodePage(bytes, codePage), codePage) == bytes;
}

} // namespace platform
