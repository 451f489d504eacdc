// The code page conversions where the system has no code pages of its own:
// Windows-1252 as Windows maps it, a code page's own codec where it brings
// one, and the portable UTF-8 decoder.
#include "platform/CodePage.h"
#include "platform/Utf8Decoder.h"
#include "platform/Windows1252.h"

namespace platform {

CodePage ansiCodePage()
{
    return CodePage{1252};
}

std::u16string decodeCodePage(std::string_view bytes, CodePage codePage)
{
    if (codePage.codec)
        return codePage.codec->decode(bytes);
    return detail::decodeWindows1252(bytes);
}

std::string encodeCodePage(std::u16string_view text, CodePage codePage)
{
    if (codePage.codec)
        return codePage.codec->encode(text);
    return detail::encodeWindows1252(text);
}

bool isExactlyIn(std::u16string_view text, CodePage codePage)
{
    if (codePage.codec)
        return decodeCodePage(encodeCodePage(text, codePage), codePage) == text;
    return detail::isExactlyWindows1252(text);
}

bool isSingleByte(CodePage codePage)
{
    return !codePage.codec || codePage.codec->isSingleByte();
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
