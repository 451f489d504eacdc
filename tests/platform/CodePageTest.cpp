// The code page and Unicode conversions. The tables that are not marked as
// POSIX-only describe what both hosts must agree on.
#include "platform/CodePage.h"

#include "platform/Utf8Decoder.h"
#include "platform/Windows1252.h"
#include "support/Hex.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace std::literals;
using tessary::test::hex;

namespace {

class AnsiCodePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        if (::GetACP() != 1252)
            GTEST_SKIP() << "these tables describe Windows-1252";
#endif
    }
};

// Bytes 0x80..0x9F, the only part of Windows-1252 that differs from Latin-1.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

TEST_F(AnsiCodePage, DecodesEveryByteAndEncodesItBack)
{
    std::string all;
    std::u16string expected;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
        expected.push_back(byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80]
                                                       : static_cast<char16_t>(byte));
    }
    const std::u16string decoded = platform::decodeCodePage(all, platform::ansiCodePage());
    EXPECT_EQ(hex(decoded), hex(expected));
    EXPECT_EQ(hex(platform::encodeCodePage(decoded, platform::ansiCodePage())), hex(all));
    EXPECT_TRUE(platform::isExactlyIn(decoded, platform::ansiCodePage()));
}

struct EncodeCase
{
    std::u16string text;
    std::string_view bytes;
    bool exact;
};

void checkEncoding(const std::vector<EncodeCase> &cases)
{
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE("text " + hex(c.text));
        EXPECT_EQ(hex(platform::encodeCodePage(c.text, platform::ansiCodePage())), hex(c.bytes));
        EXPECT_EQ(platform::isExactlyIn(c.text, platform::ansiCodePage()), c.exact);
    }
}

TEST_F(AnsiCodePage, EncodesWithBestFitAndDefaultCharacter)
{
    checkEncoding({
        {u"", ""sv, true},
        {u"plain ASCII", "plain ASCII"sv, true},
        {u"caf\u00E9 \u20AC \u2122 \u0160\u017D", "caf\xE9 \x80 \x99 \x8A\x8E"sv, true},
        // The five bytes the code page leaves undefined stand for themselves.
        {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"sv, true},
        // Letters with a diacritic the code page lacks fall back to the base.
        {u"\u0101", "a"sv, false},
        {u"\u0100\u0106\u0150", "ACO"sv, false},
        // Nothing close: the default character.
        {u"\u4E2D", "?"sv, false},
        {u"Zo\u00EB \u0101 \u4E2D!", "Zo\xEB a ?!"sv, false},
        {u"a\0b"s, "a\0b"sv, true},
    });
}

TEST_F(AnsiCodePage, BestFitIsWindowsOwnTable)
{
    checkEncoding({
        {u"\u0141\u0142", "Ll"sv, false}, // no decomposition, a best fit all the same
        {u"\u01D6", "u"sv, false},        // u + diaeresis + macron: the base letter, not ü
        {u"\u212B", "\xC5"sv, false},     // ANGSTROM SIGN
        {u"\u03A9\u2126", "O?"sv, false}, // Greek Omega has a fit, OHM SIGN none
        {u"\u221E\u2205", "8\xD8"sv, false},
        {u"\uFF21\uFF1F", "A?"sv, false}, // full-width forms
        {u"\u1EA0\u2260", "??"sv, false}, // decomposable, but Windows has no fit
        {u"\u0080", "?"sv, false},        // 0x80 is the euro sign, not this control
        // Each half of a pair and each lone surrogate is one character.
        {u"\U0001F600", "??"sv, false},
        {std::u16string{0xD800, u'a'}, "?a"sv, false},
        {std::u16string{0xDC00}, "?"sv, false},
    });
}

#ifdef _WIN32
std::string systemEncoded1252(std::u16string_view text)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int size = static_cast<int>(text.size());
    std::string out(text.size() * 2, '\0');
    const int written = ::WideCharToMultiByte(1252, 0, wide, size, out.data(),
                                              static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// The table the other hosts use against Windows' own conversion, character by
// character over the whole BMP and byte by byte back.
TEST(Windows1252, PortableTableAgreesWithTheSystemOnEveryCharacter)
{
    std::vector<std::string> differences;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const std::u16string unit(1, static_cast<char16_t>(code));
        const std::string ours = platform::detail::encodeWindows1252(unit);
        const std::string system = systemEncoded1252(unit);
        if (ours != system)
            differences.push_back(hex(unit) + "-> ours " + hex(ours) + "system " + hex(system));
    }
    EXPECT_TRUE(differences.empty())
        << differences.size() << " differ, the first: " << differences.front();

    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        wchar_t system = 0;
        ASSERT_EQ(::MultiByteToWideChar(1252, 0, one.data(), 1, &system, 1), 1);
        EXPECT_EQ(platform::detail::decodeWindows1252(one), std::u16string(1, system))
            << "byte " << hex(one);
    }

    const std::u16string pairs = u"a\U0001F600b" + std::u16string{0xDBFF, u'c', 0xDC00};
    EXPECT_EQ(hex(platform::detail::encodeWindows1252(pairs)), hex(systemEncoded1252(pairs)));
}

// Runs of U+FFFD shortened to one.
std::u16string collapsedReplacements(const std::u16string &text)
{
    std::u16string out;
    for (const char16_t c : text) {
        if (c != 0xFFFD || out.empty() || out.back() != 0xFFFD)
            out.push_back(c);
    }
    return out;
}
#endif

struct Utf8Case
{
    std::string_view bytes;
    std::u16string text;
    bool wellFormed;
};

TEST(Utf8, DecodesAndReplacesEachMaximalIllFormedSubpart)
{
    const std::u16string r = u"\uFFFD";
    const std::vector<Utf8Case> cases = {
        {""sv, u"", true},
        {"plain"sv, u"plain", true},
        {"a\0b"sv, u"a\0b"s, true},
        {"\xC3\xA9\xE2\x82\xAC"sv, u"\u00E9\u20AC", true},
        {"\xF0\x9F\x98\x80"sv, u"\U0001F600", true},
        {"\xEF\xBB\xBF"
         "a"sv,
         u"\uFEFFa", true}, // a byte-order mark is a character
        {"\xED\x9F\xBF\xEE\x80\x80"sv, u"\uD7FF\uE000", true},
        {"\xF4\x8F\xBF\xBF"sv, u"\U0010FFFF", true},
        // Truncated sequences: one replacement for what was there.
        {"\xC3"sv, r, false},
        {"a\xE2\x82"sv, u"a" + r, false},
        {"\xF0\x9F\x98"
         "b"sv,
         r + u"b", false},
        // Overlong forms: the lead byte cannot start them at all.
        {"\xC0\x80"sv, r + r, false},
        {"\xC1\xBF"sv, r + r, false},
        {"\xE0\x80\xAF"sv, r + r + r, false},
        {"\xF0\x80\x80\xAF"sv, r + r + r + r, false},
        // Surrogates encoded in UTF-8.
        {"\xED\xA0\x80"sv, r + r + r, false},
        {"\xED\xBF\xBF"sv, r + r + r, false},
        // Beyond U+10FFFF, and bytes never used.
        {"\xF4\x90\x80\x80"sv, r + r + r + r, false},
        {"\xF5\x80\x80\x80"sv, r + r + r + r, false},
        {"\xFE\xFF"sv, r + r, false},
        // Continuation bytes without a lead.
        {"\x80"sv, r, false},
        {"a\xBF"
         "b"sv,
         u"a" + r + u"b", false},
        // The worked example of the Unicode standard (U+FFFD substitution).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"sv,
         u"a" + r + r + r + u"b" + r + u"c" + r + r + u"d", false},
        // Ill-formed in the middle of good text.
        {"Zo\xC3\xAB\xC3(\xE2\x82\xAC)"sv, u"Zo\u00EB" + r + u"(\u20AC)", false},
    };
    for (const Utf8Case &c : cases) {
        SCOPED_TRACE("bytes " + hex(c.bytes));
        EXPECT_EQ(hex(platform::detail::decodeUtf8Replacing(c.bytes)), hex(c.text));
#ifdef _WIN32
        // Windows' own decoder may cut an ill-formed stretch into other
        // pieces; the good text around it must survive all the same.
        EXPECT_EQ(hex(collapsedReplacements(platform::decodeUtf8(c.bytes))),
                  hex(collapsedReplacements(c.text)));
#else
        EXPECT_EQ(hex(platform::decodeUtf8(c.bytes)), hex(c.text));
#endif
        EXPECT_EQ(platform::isWellFormedUtf8(c.bytes), c.wellFormed);
        if (c.wellFormed) {
            EXPECT_EQ(hex(platform::encodeUtf8(c.text)), hex(c.bytes));
        }
    }
}

TEST(Utf8, EncodesUnpairedSurrogatesAsReplacement)
{
    const std::string_view r = "\xEF\xBF\xBD"sv;
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {std::u16string{0xD800}, std::string(r)},
        {std::u16string{0xDC00, u'a'}, std::string(r) + "a"},
        {std::u16string{u'a', 0xD83D}, "a" + std::string(r)},
        {std::u16string{0xDE00, 0xD83D}, std::string(r) + std::string(r)}, // reversed pair
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, std::string(r) + "\xF0\x9F\x98\x80"},
    };
    for (const auto &[text, bytes] : cases) {
        SCOPED_TRACE("text " + hex(text));
        EXPECT_EQ(hex(platform::encodeUtf8(text)), hex(bytes));
    }
}

struct Utf16Case
{
    std::string_view bytes;
    bool bigEndian;
    std::u16string text;
};

TEST(Utf16, DecodesAndEncodesBothByteOrders)
{
    const std::vector<Utf16Case> cases = {
        {""sv, false, u""},
        {"A\0\xAC\x20"sv, false, u"A\u20AC"},
        {"\0A\x20\xAC"sv, true, u"A\u20AC"},
        {"\x3D\xD8\x00\xDE"sv, false, u"\U0001F600"},
        {"\xD8\x3D\xDE\x00"sv, true, u"\U0001F600"},
        {"\xFF\xFE"sv, false, u"\uFEFF"}, // a mark is not stripped here
    };
    for (const Utf16Case &c : cases) {
        SCOPED_TRACE("bytes " + hex(c.bytes) + (c.bigEndian ? "BE" : "LE"));
        EXPECT_EQ(hex(platform::decodeUtf16(c.bytes, c.bigEndian)), hex(c.text));
        EXPECT_EQ(hex(platform::encodeUtf16(c.text, c.bigEndian)), hex(c.bytes));
    }
}

TEST(Utf16, OddTrailingByteBecomesReplacement)
{
    EXPECT_EQ(hex(platform::decodeUtf16("A\0B"sv, false)), hex(u"A\uFFFD"));
    EXPECT_EQ(hex(platform::decodeUtf16("\0AB"sv, true)), hex(u"A\uFFFD"));
    EXPECT_EQ(hex(platform::decodeUtf16("B"sv, true)), hex(u"\uFFFD"));
}

} // namespace
