// The repair and its way back follow the form the text was read in: the code
// page it went through, or real letters that need neither.
#include "core/Utf8Repair.h"

#include "core/TextBridge.h"

#include <gtest/gtest.h>

using namespace tessary;
using platform::CodePage;

TEST(Utf8Repair, GoesThroughTheCodePageTheTextWasReadIn)
{
    struct Case
    {
        TextForm form;
        QString realLetters;
    };
    const Case cases[] = {
        {TextForm(TextEncoding::Ansi, CodePage{1252}), QString::fromUtf8("Bär – Übergänge")},
        {TextForm(TextEncoding::Ansi, CodePage{932}), QString::fromUtf8("Übergänge")},
        {TextForm(TextEncoding::Ansi, CodePage{936}), QString::fromUtf8("Straße")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.realLetters.toStdString());
        // What the text holds for the name's UTF-8 bytes.
        const QString inText = fromU16(
            platform::decodeCodePage(c.realLetters.toUtf8().toStdString(), c.form.codePage));
        ASSERT_NE(inText, c.realLetters);
        EXPECT_EQ(utf8Repair(inText, c.form), c.realLetters);
        EXPECT_EQ(inTextForm(c.realLetters, c.form), inText);
        EXPECT_EQ(inTextForm(inText, c.form), inText);
    }
}

TEST(Utf8Repair, LeavesATextReadAsUtf8AsItIs)
{
    const QString name = QString::fromUtf8("日本語のシーン Bär");
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
        const TextForm form(encoding, CodePage{932});
        EXPECT_EQ(utf8Repair(name, form), name);
        EXPECT_EQ(inTextForm(name, form), name);
    }
}
