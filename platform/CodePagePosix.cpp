// The code page conversions where the system has no ANSI code page: Windows-1252
// as Windows maps it, and the portable UTF-8 decoder.
#include "platform/CodePage.h"
#include "platform/Cp1252BestFit.h"
#include "platform/Utf8Decoder.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// The characters of bytes 0x80..0x9F. The five bytes Windows-1252 leaves
// undefined carry the C1 control of the same value, as on Windows, so every
// byte decodes to a character that encodes back to it.
constexpr char16_t highControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char16_t decodeByte(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return highControls[byte - 0x80];
    return byte;
}

// The byte of a character the code page holds, or -1.
int exactByte(char16_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return code;
    for (int i = 0; i < 32; ++i) {
        if (highControls[i] == code)
            return 0x80 + i;
    }
    return -1;
}

int bestFitByte(char16_t code)
{
    const auto *begin = detail::cp1252BestFitTable;
    const auto *end = begin + detail::cp1252BestFitCount;
    const auto *found =
        std::lower_bound(begin, end, code, [](const detail::Cp1252BestFit &entry, char16_t c) {
            return entry.code < c;
        });
    if (found != end && found->code == code)
        return found->byte;
    return -1;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string decodeAnsi(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        out.push_back(decodeByte(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string encodeAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t code = text[i];
        int byte = exactByte(code);
        if (byte < 0)
            byte = bestFitByte(code);
        if (byte < 0) {
            byte = '?';
            // A character beyond the BMP is one character: one '?'.
            if (isHighSurrogate(code) && i + 1 < size && isLowSurrogate(text[i + 1]))
                ++i;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

bool isExactlyAnsi(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return exactByte(c) >= 0; });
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
