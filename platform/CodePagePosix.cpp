// The code page conversions where the system has no ANSI code page: Windows-1252
// as Windows maps it, and the portable UTF-8 decoder.
#include "platform/CodePage.h"
#include "platform/Utf8Decoder.h"
#include "platform/Windows1252.h"

namespace platform {

std::u16string decodeAnsi(std::string_view bytes)
{
    return detail::decodeWindows1252(bytes);
}

std::string encodeAnsi(std::u16string_view text)
{
    return detail::encodeWindows1252(text);
}

bool isExactlyAnsi(std::u16string_view text)
{
    return detail::isExactlyWindows1252(text);
}

std::u16string decodeUtf8(std::string_view bytes)
{
    return detail::decodeUtf8Replacing(bytes);
}

bool isWellFormedUtf8(std::string_view bytes)
{
    bool wellFormed = false;
    detail::decodeUtf8Replacing(bytes, &wellFormed);
    return wellFormed;
}

} // namespace platform
