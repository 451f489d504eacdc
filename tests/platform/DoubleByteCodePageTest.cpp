// The double-byte code pages of Chinese, Japanese and Korean Windows. One
// table of cases, checked on every host: on Windows against the system's own
// conversion, elsewhere against the model of it. The cases are what a
// collection written as UTF-8 meets there: names whose bytes the code page
// gives back and names whose bytes it does not.
#include "platform/CodePage.h"
#include "support/Hex.h"
#include "support/TestCodePages.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace std::literals;
using platform::CodePage;
using tessary::test::hex;

namespace {

// Decoding bytes and encoding the text back gives the bytes again.
bool keepsBytes(std::string_view bytes, CodePage codePage)
{
    return platform::encodeCodePage(platform::decodeCodePage(bytes, codePage), codePage) == bytes;
}

struct DecodeCase
{
    unsigned codePage;
    std::string_view bytes;
    std::u16string text;
    bool keeps; // encoding the text gives the bytes back
};

// UTF-8 of a name as a byte string.
std::string_view utf8(const char *name)
{
    return name;
}

const std::vector<DecodeCase> &decodeCases()
{
    static const std::vector<DecodeCase> cases = {
        // Text of the code page itself.
        {932, "\x93\xFA\x96\x7B\x8C\xEA"sv, u"\u65E5\u672C\u8A9E", true},
        {936, "\xD6\xD0\xCE\xC4"sv, u"\u4E2D\u6587", true},
        {949, "\xC7\xD1\xB1\xB9\xBE\xEE"sv, u"\uD55C\uAD6D\uC5B4", true},
        {950, "\xA4\xA4\xA4\xE5"sv, u"\u4E2D\u6587", true},
        // UTF-8 names: some pairs are undefined, so the bytes are lost.
        {932, utf8("日本語のシーン"),
         u"\u8B4C\uFF65\u8B5B\uFF6C\u96B1\u69ED\u30FB\u7E67\uFF77\u7E5D\uFF7C\u7E5D\uFF73", false},
        {932, utf8("クリップ2"),
         u"\u7E67\uFF6F\u7E5D\uFF6A\u7E5D\u30FB\u30FB"
         u"2",
         false},
        {932, utf8("한국어 장면"), u"\uFA11\u61CB\uFF75\uFF6D\u30FB\uFF74 \u30FB\uFF65\u30FB\uFF74",
         false},
        {932, utf8("Szene 1 – Intro"), u"Szene 1 \u7AB6\u30FBIntro", false},
        {936, utf8("Szene 1 – Intro"), u"Szene 1 \u9225?Intro", false},
        {949, utf8("한국어 장면"), u"?\uC493\uB385???\u03BB\u3203", false},
        {950, utf8("Übergänge"), u"?berg\u74E3nge", false},
        {950, utf8("Straße"), u"Stra?e", false},
        // UTF-8 names whose bytes happen to be pairs of the code page.
        {932, utf8("Übergänge"), u"\uFF83\u5F59erg\uFF83\uFF64nge", true},
        {936, utf8("Straße"), u"Stra\u813De", true},
        {949, utf8("Straße"), u"Stra\uD6A9e", true},
        // Single bytes Windows gives characters of their own.
        {932, "\x80\xA0\xFD\xFE\xFF"sv, u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", true},
        {936, "\x80\xFF"sv, u"\u20AC\uF8F5", true},
        {949, "\x80\xFF"sv, u"\u0080\uF8F7", true},
        {950, "\x80\xFF"sv, u"\u0080\uF8F8", true},
        // The areas for user-defined characters, each at its start.
        {932, "\xF0\x40"sv, u"\uE000", true},
        {936, "\xAA\xA1\xF8\xA1\xA1\x40"sv, u"\uE000\uE234\uE4C6", true},
        {949, "\xC9\xA1\xFE\xA1"sv, u"\uE000\uE05E", true},
        {950, "\xFA\x40\x8E\x40\x81\x40"sv, u"\uE000\uE311\uEEB8", true},
        // A lead byte at the end, or before a byte that ends no pair.
        {932, "a\x81"sv, u"a\u30FB", false},
        {932, "\x85\x40"sv, u"\u30FB", false},
    };
    return cases;
}

std::string describe(const DecodeCase &c)
{
    return "code page " + std::to_string(c.codePage) + ", bytes " + hex(c.bytes);
}

TEST(DoubleByteCodePages, DecodeAndKeepTheBytesAsWindowsDoes)
{
    for (const DecodeCase &c : decodeCases()) {
        SCOPED_TRACE(describe(c));
        const CodePage codePage = tessary::test::testCodePage(c.codePage);
        const std::u16string text = platform::decodeCodePage(c.bytes, codePage);
        EXPECT_EQ(hex(text), hex(c.text));
        EXPECT_EQ(keepsBytes(c.bytes, codePage), c.keeps);
        if (c.keeps) {
            EXPECT_EQ(hex(platform::encodeCodePage(text, codePage)), hex(c.bytes));
        }
        EXPECT_FALSE(platform::isSingleByte(codePage));
    }
}

TEST(DoubleByteCodePages, KnowWhichTextsTheyHoldExactly)
{
    struct Case
    {
        unsigned codePage;
        std::u16string text;
        bool exact;
    };
    const Case cases[] = {
        {932, u"\u65E5\u672C\u8A9E\u306E\u30B7\u30FC\u30F3", true},
        {932, u"caf\u00E9", false},
        {932, u"\uD55C\uAD6D\uC5B4", false},
        {936, u"\u4E2D\u6587 \u0421\u0446\u0435\u043D\u0430", true},
        {949, u"\uD55C\uAD6D\uC5B4 \uC7A5\uBA74", true},
        {950, u"Stra\u00DFe", false},
        {950, u"\U0001F3AC", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("code page " + std::to_string(c.codePage) + ", text " + hex(c.text));
        EXPECT_EQ(platform::isExactlyIn(c.text, tessary::test::testCodePage(c.codePage)), c.exact);
    }
}

TEST(DoubleByteCodePages, Windows1252StaysSingleByte)
{
    EXPECT_TRUE(platform::isSingleByte(CodePage{1252}));
}

#ifdef _WIN32
// scripts/test-windows.sh runs these tests a second time in a Wine prefix
// whose ANSI code page is 932 and says so in TESSARY_EXPECTED_ACP. That run
// must not pass on another code page, and there the system's own ANSI
// conversion is the 932 of the table.
TEST(DoubleByteCodePages, TheSystemCodePageIsTheOneTheRunExpects)
{
    const char *expected = std::getenv("TESSARY_EXPECTED_ACP");
    if (!expected)
        GTEST_SKIP() << "TESSARY_EXPECTED_ACP is not set";
    ASSERT_EQ(::GetACP(), std::strtoul(expected, nullptr, 10));
    ASSERT_EQ(platform::ansiCodePage(), CodePage{::GetACP()});
    int checked = 0;
    for (const DecodeCase &c : decodeCases()) {
        if (c.codePage != ::GetACP())
            continue;
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(hex(platform::decodeCodePage(c.bytes, platform::ansiCodePage())), hex(c.text));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
#endif

} // namespace
