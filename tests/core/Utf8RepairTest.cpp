// The repair and its way back follow the form the text was read in: the code
// page it went through, or real letters that need neither.
#include "core/Utf8Repair.h"

#include "core/TextBridge.h"
#include "support/TestCodePages.h"

#include <gtest/gtest.h>

using namespace tessary;
using platform::CodePage;
using test::testCodePage;

TEST(Utf8Repair, GoesThroughTheCodePageTheTextWasReadIn)
{
    struct Case
    {
        TextForm form;
        QString realLetters;
    };
    const Case cases[] = {
        {TextForm(TextEncoding::Ansi, CodePage{1252}), QString::fromUtf8("Bär – Übergänge")},
        {TextForm(TextEncoding::Ansi, testCodePage(932)), QString::fromUtf8("Übergänge")},
        {TextForm(TextEncoding::Ansi, testCodePage(936)), QString::fromUtf8("Straße")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.realLetters.toStdString());
        // What the text holds for the name's UTF-8 bytes.
        const QString inText = fromU16(
            platform::decodeCodePage(c.realLetters.toUtf8().toStdString(), c.form.codePage));
        ASSERT_NE(inText, c.realLetters);
        EXPECT_EQ(utf8Repair(inText, c.form), c.realLetters);
        EXPECT_EQ(inTextForm(c.realLetters, c.form), inText);
    }
}

// The way back takes real letters, and letters that happen to spell UTF-8
// bytes (a file named Ã¤.png) are letters all the same.
TEST(Utf8Repair, TheWayBackKeepsLettersThatLookLikeUtf8Bytes)
{
    const TextForm form(TextEncoding::Ansi, CodePage{1252});
    for (const QString &letters : {QString::fromUtf8("Ã¤.png"), QString::fromUtf8("ä.png")}) {
        SCOPED_TRACE(letters.toStdString());
        const QString inText = inTextForm(letters, form);
        EXPECT_EQ(platform::encodeCodePage(toU16(inText), form.codePage),
                  letters.toUtf8().toStdString());
        EXPECT_EQ(utf8Repair(inText, form), letters);
    }
}

TEST(Utf8Repair, LeavesATextReadAsUtf8AsItIs)
{
    const QString name = QString::fromUtf8("日本語のシーン Bär");
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
        const TextForm form(encoding, testCodePage(932));
        EXPECT_EQ(utf8Repair(name, form), name);
        EXPECT_EQ(inTextForm(name, form), name);
    }
}
