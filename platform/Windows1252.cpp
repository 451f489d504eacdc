#include "platform/Windows1252.h"

#include "platform/Cp1252BestFit.h"

#include <algorithm>
#include <cstdint>

namespace platform::detail {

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
    const auto *begin = cp1252BestFitTable;
    const auto *end = begin + cp1252BestFitCount;
    const auto *found = std::lower_bound(
        begin, end, code, [](const Cp1252BestFit &entry, char16_t c) { return entry.code < c; });
    if (found != end && found->code == code)
        return found->byte;
    return -1;
}

} // namespace

std::u16string decodeWindows1252(std::string_view bytes)
{
    // Sized once and filled in place: a collection file runs to megabytes.
    std::u16string out(bytes.size(), u'\0');
    char16_t *to = &out[0];
    for (const char byte : bytes)
        *to++ = decodeByte(static_cast<std::uint8_t>(byte));
    return out;
}

std::string encodeWindows1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t code : text) {
        int byte = exactByte(code);
        if (byte < 0)
            byte = bestFitByte(code);
        out.push_back(static_cast<char>(byte < 0 ? '?' : byte));
    }
    return out;
}

bool isExactlyWindows1252(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return exactByte(c) >= 0; });
}

} // namespace platform::detail
