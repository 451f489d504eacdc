// UTF-8 and UTF-16 codecs that behave the same on every host.
#include "platform/CodePage.h"
#include "platform/Utf8Decoder.h"

#include <cstdint>

namespace platform {

namespace {

// Below 0x10000, so it fits one UTF-16 unit: the decoders push it with a plain cast instead of
// going through appendCodePoint.
constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Expects a code point no higher than U+10FFFF and no surrogate, which the byte ranges in
// decodeUtf8Replacing ensure. For U+1F600 the subtraction leaves 0xF600; its upper bits (0x3D)
// give 0xD83D and its low ten (0x200) give 0xDE00.
void appendCodePoint(std::u16string &out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

// Takes the shortest form that holds the code: U+20AC needs three bytes, E2 82 AC. It does not
// look for surrogates, so encodeUtf8 has to replace lone ones before calling.
void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

namespace detail {

std::u16string decodeUtf8Replacing(std::string_view bytes, bool *wellFormed)
{
    std::u16string out;
    // Enough for every input: a sequence never yields more units than it has bytes, four bytes
    // giving two units at most.
    out.reserve(bytes.size());
    bool clean = true;
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie
        // in; the range rules out overlong forms, surrogates and code points
        // above U+10FFFF.
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        char32_t code = 0;
        // C0 and C1 are left out because they could only spell characters below 0x80 in two bytes;
        // they end in the last branch as single bad bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            // E0 9F BF would spell U+07FF, which fits two bytes, and ED A0 80 the surrogate
            // U+D800; the narrowed bounds stop both at the second byte.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            // Likewise F0 8F BF BF would spell U+FFFF in four bytes, and F4 90 80 80 would be
            // U+110000.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A continuation byte without a lead, or a byte never used.
            out.push_back(static_cast<char16_t>(replacementCharacter));
            clean = false;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        // Ends early at the end of the input or at a byte out of range; taken then counts the lead
        // and the good bytes after it.
        for (; taken < length && i + taken < size; ++taken) {
            const auto next = static_cast<std::uint8_t>(bytes[i + taken]);
            if (next < low || next > high)
                break;
            code = (code << 6) | (next & 0x3F);
            // The narrowed range holds for the second byte only; later ones may be any
            // continuation byte.
            low = 0x80;
            high = 0xBF;
        }
        if (taken == length) {
            appendCodePoint(out, code);
        } else {
            // The maximal subpart read so far becomes one replacement; the
            // byte that broke it starts the next sequence.
            out.push_back(static_cast<char16_t>(replacementCharacter));
            clean = false;
        }
        // At least 1, so the loop always advances. E2 82 41 gives one U+FFFD for the first two
        // bytes, then the 41 is read afresh as "A".
        i += taken;
    }
    if (wellFormed)
        *wellFormed = clean;
    return out;
}

} // namespace detail

// A surrogate without its partner becomes U+FFFD, so the result is well-formed UTF-8, but such
// text does not decode back to itself.
std::string encodeUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        // Paths are mostly ASCII, which every copy and file test converts.
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        // The bounds test must come before the look at the next unit, as a high surrogate may end
        // the text.
        if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(text[i + 1])) {
            const char32_t code =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(out, code);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    // The extra unit is room for the replacement that an odd last byte produces.
    out.reserve(bytes.size() / 2 + 1);
    const std::size_t pairs = bytes.size() / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        // Made unsigned first: where char is signed, a byte of 0x80 or more would otherwise spread
        // its sign bit over the other half of the unit.
        const auto first = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto second = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        out.push_back(bigEndian ? static_cast<char16_t>((first << 8) | second)
                                : static_cast<char16_t>((second << 8) | first));
    }
    if (bytes.size() % 2 != 0)
        out.push_back(static_cast<char16_t>(replacementCharacter));
    return out;
}

// Writes each unit as it stands, lone surrogates included, and adds no byte order mark;
// decodeUtf16 with the same bigEndian gives the text back.
std::string encodeUtf16(std::u16string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        if (bigEndian) {
            out.push_back(high);
            out.push_back(low);
        } else {
            out.push_back(low);
            out.push_back(high);
        }
    }
    return out;
}

} // namespace platform
