/*
 * Converts text between real characters and the code-page characters that spell their UTF-8 bytes;
 * in both directions, ASCII and text not read as Ansi pass through unchanged.
 */
#include "core/Utf8Repair.h"

#include "core/TextBridge.h"
#include "platform/CodePage.h"

namespace tessary {

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString utf8Repair(const QString &text, const TextForm &readAs)
{
    if (readAs.encoding != TextEncoding::Ansi || isAscii(text))
        return text;
    const std::u16string units = toU16(text);
    if (!platform::isExactlyIn(units, readAs.codePage))
        return text;
    const std::string bytes = platform::encodeCodePage(units, readAs.codePage);
    if (!platform::isWellFormedUtf8(bytes))
        return text;
    return fromU16(platform::decodeUtf8(bytes));
}

QString inTextForm(const QString &value, const TextForm &readAs)
{
    if (readAs.encoding != TextEncoding::Ansi || isAscii(value))
        return value;
    // Through code page 1252, ä encodes to the bytes C3 A4, which decode to the two characters Ã¤.
    return fromU16(platform::decodeCodePage(platform::encodeUtf8(toU16(value)), readAs.codePage));
}

} // namespace tessary
