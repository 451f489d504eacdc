/*
 * Tests how the bytes of a file become held text and how they are given back. A byte order mark
 * settles the encoding; without one, the code page and UTF-8 compete, and the choice depends on
 * what survives the way back to bytes. The line break rules are tested apart, on text that is
 * already decoded. One test goes below HeldText and compares the decoder with the platform's own
 * conversion.
 */
#include "analysis/HeldText.h"

#include "core/TextBridge.h"
#include "support/TestCodePages.h"

#include <gtest/gtest.h>

using tessary::HeldText;
using tessary::TextEncoding;
using tessary::test::testCodePage;

TEST(HeldText, LineBreaksAndNulsFollowTheHeldLineRules)
{
    using namespace std::literals;
    struct Case
    {
        std::u16string_view input;
        std::u16string_view readBack;
        int lines;
    };
    // The count includes the empty line after a final CR LF, so "a\r\n" has 2 lines, while empty
    // text has 0. In "a\n\n" the first LF becomes CR LF and the final one is lost, which leaves
    // "a" and an empty line. In "a\r\r\n" the first CR stands alone and the second belongs to the
    // CR LF, which makes 3 lines.
    const Case cases[] = {
        {u""sv, u""sv, 0},
        {u"a"sv, u"a"sv, 1},
        {u"a\r\nb"sv, u"a\r\nb"sv, 2},
        {u"a\nb\rc"sv, u"a\r\nb\r\nc"sv, 3}, // lone LF and CR come back as CR LF
        {u"a\r\n"sv, u"a\r\n"sv, 2},         // a final CR LF is kept
        {u"a\n"sv, u"a"sv, 1},               // a final lone LF is lost
        {u"a\r"sv, u"a"sv, 1},               // and so is a final lone CR
        {u"a\n\n"sv, u"a\r\n"sv, 2},
        {u"a\r\r\n"sv, u"a\r\n\r\n"sv, 3},
        {u"\r\n"sv, u"\r\n"sv, 2},
        {u"a\0b"sv, u"ab"sv, 1},         // NULs are removed
        {u"a\r\0\nb"sv, u"a\r\nb"sv, 2}, // before the line breaks are found
        {u"\n"sv, u""sv, 0},
        {u"\nab\r\ncd\ref"sv, u"\r\nab\r\ncd\r\nef"sv, 4}, // runs between mixed breaks
    };
    for (const Case &c : cases) {
        // The size is passed along because some inputs hold NULs, at which a search for the end
        // would stop.
        const QString input = QString::fromUtf16(c.input.data(), qsizetype(c.input.size()));
        const HeldText held(input, TextEncoding::Ansi);
        EXPECT_EQ(held.text(), QString::fromUtf16(c.readBack.data(), qsizetype(c.readBack.size())))
            << input.toStdString();
        EXPECT_EQ(held.lines().size(), c.lines) << input.toStdString();
    }
}

TEST(HeldText, DetectsByteOrderMarksInOrderAndWritesTheSameEncodingBack)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
    };
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows, and B is one. The UTF-16 cases need their length, 2 bytes of mark and 3 characters
    // of 2 bytes, since they contain NULs.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF"
                    "B\xC3\xA4r"),
         TextEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE"
                    "B\0\xE4\0r\0",
                    8),
         TextEncoding::Utf16LE},
        {QByteArray("\xFE\xFF"
                    "\0B\0\xE4\0r",
                    8),
         TextEncoding::Utf16BE},
    };
    for (const Case &c : cases) {
        const HeldText held = HeldText::fromFileBytes(c.bytes);
        EXPECT_EQ(held.encoding(), c.encoding);
        // The mark itself is not part of the text, yet it has to return in the bytes.
        EXPECT_EQ(held.text(), QStringLiteral("B\u00e4r"));
        EXPECT_EQ(held.toFileBytes(), c.bytes);
    }
}

TEST(HeldText, WithoutAMarkEveryByteIsOneCodePageCharacter)
{
    // C3 A4 would be a single letter in UTF-8. Here the two bytes stay two characters, so the 23
    // bytes give 23 characters.
    const QByteArray bytes("C:/Media/B\xC3\xA4r/intro.mp4");
    const HeldText held = HeldText::fromFileBytes(bytes);
    EXPECT_EQ(held.encoding(), TextEncoding::Ansi);
    EXPECT_EQ(held.text(), QStringLiteral("C:/Media/B\u00c3\u00a4r/intro.mp4"));
    EXPECT_EQ(held.text().size(), 23);
    EXPECT_EQ(held.toFileBytes(), bytes); // byte for byte
}

TEST(HeldText, EveryByteDecodesAsTheCodePageHasItInRunsOfAnyLength)
{
    // Each byte value after a run of ASCII of another length.
    QByteArray bytes;
    // The runs are 0 to 18 letters long, so the byte values fall at changing distances from one
    // another, and a decoder that treats ASCII in blocks is tested at many offsets.
    for (int b = 0; b < 256; ++b)
        bytes += QByteArray(b % 19, 'a') + char(b);
    tessary::TextForm form;
    const QString text = tessary::decodeFileBytes(bytes, &form, platform::CodePage{1252});
    EXPECT_EQ(form.encoding, TextEncoding::Ansi);
    // The view is built with its size because the first byte is a NUL.
    EXPECT_EQ(
        tessary::toU16(text),
        platform::decodeCodePage(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                 platform::CodePage{1252}));
}

TEST(HeldText, AFileStartingWithFeFfIsNotTakenForUtf8)
{
    // FF FE EF BB BF: the UTF-16 LE mark wins because the UTF-8 mark is not first.
    const HeldText held = HeldText::fromFileBytes(QByteArray("\xFF\xFE"
                                                             "a\0",
                                                             4));
    EXPECT_EQ(held.encoding(), TextEncoding::Utf16LE);
    // 61 00 is read low byte first as U+0061; the other order would give U+6100.
    EXPECT_EQ(held.text(), QStringLiteral("a"));
}

TEST(HeldText, WithoutAMarkTheCodePageHoldsOnlyWhatItGivesBack)
{
    using platform::CodePage;
    struct Case
    {
        const char *what;
        unsigned codePage;
        QByteArray bytes;
        TextEncoding encoding;
        bool keepable;
        QString text;
    };
    const QByteArray japanese = QString::fromUtf8("日本語のシーン").toUtf8();
    // Code page 932 holds its own Japanese text, but UTF-8 is taken where that reads, even for
    // bytes the code page could give back, as "Übergänge" shows. In the last case neither works:
    // 85 cannot start a UTF-8 character, and 932 has no character for 85 40 or for a lone 85. The
    // text is then held as Ansi with two substitutes and marked as not keepable.
    const Case cases[] = {
        {"a single-byte code page keeps any bytes", 1252, "\x85\x40\xFF", TextEncoding::Ansi, true,
         QStringLiteral("\u2026@\u00FF")},
        {"text of the code page itself", 932, "\x93\xFA\x96\x7B\x8C\xEA", TextEncoding::Ansi, true,
         QStringLiteral("\u65E5\u672C\u8A9E")},
        {"UTF-8 that the code page loses", 932, japanese, TextEncoding::Utf8, true,
         QString::fromUtf8("日本語のシーン")},
        {"UTF-8 whose bytes the code page happens to keep", 932,
         "\xC3\x9C"
         "berg\xC3\xA4nge",
         TextEncoding::Utf8, true, QString::fromUtf8("Übergänge")},
        {"ASCII, which takes values as UTF-8", 936, "plain", TextEncoding::Utf8, true,
         QStringLiteral("plain")},
        {"neither", 932, "a\x85\x40\x85", TextEncoding::Ansi, false,
         QStringLiteral("a\u30FB\u30FB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HeldText held = HeldText::fromFileBytes(c.bytes, testCodePage(c.codePage));
        EXPECT_EQ(held.encoding(), c.encoding);
        EXPECT_EQ(held.keepable(), c.keepable);
        EXPECT_EQ(held.text(), c.text);
        // The code page is remembered even when UTF-8 was chosen.
        EXPECT_EQ(held.form().codePage, testCodePage(c.codePage));
        // Only keepable text owes its bytes back. Decoding them again must also give an equal
        // HeldText, so the choice of encoding is stable over a save and a reload.
        if (c.keepable) {
            EXPECT_EQ(held.toFileBytes(), c.bytes);
            EXPECT_EQ(HeldText::fromFileBytes(held.toFileBytes(), testCodePage(c.codePage)), held);
        }
    }
}
