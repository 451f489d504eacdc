#include "core/JsonEscapes.h"

#include "core/TextBridge.h"
#include "platform/CodePage.h"

namespace tessary {

namespace {

// The character of a \u escape at text[at] (the backslash), or -1.
int escapedCharacter(QStringView text, qsizetype at)
{
    if (at + 6 > text.size() || text[at + 1] != u'u')
        return -1;
    return hexQuad(text, at + 2);
}

} // namespace

std::optional<QString> escapedRunInTextForm(const std::u16string &characters,
                                            platform::CodePage codePage)
{
    const std::string bytes = platform::encodeUtf8(characters);
    if (platform::decodeUtf8(bytes) != characters)
        return std::nullopt; // an unpaired surrogate
    const std::u16string spelled = platform::decodeCodePage(bytes, codePage);
    // Going back to the same bytes shows that the spelling loses nothing. With code page 1252, ä
    // has the bytes C3 A4 and is spelled Ã¤.
    if (platform::encodeCodePage(spelled, codePage) != bytes)
        return std::nullopt;
    for (const char16_t c : spelled) {
        // An ASCII character such as a quote or backslash could change how the JSON reads.
        if (c < 0x80)
            return std::nullopt;
    }
    return fromU16(spelled);
}

int hexQuad(QStringView text, qsizetype from)
{
    if (from + 4 > text.size())
        return -1;
    int code = 0;
    for (qsizetype i = from; i < from + 4; ++i) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

QString escapesInTextForm(const QString &json, const TextForm &readAs)
{
    if (readAs.encoding != TextEncoding::Ansi || !json.contains(QLatin1String("\\u")))
        return json;
    const QStringView text(json);
    QString out;
    out.reserve(json.size());
    // Text before this index is already in out. A declined run does not move it, so that run is
    // copied later as written.
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'\\') {
            ++i;
            continue;
        }
        // A run of escapes of characters outside ASCII; a surrogate pair
        // comes as two escapes and is spelled as one character.
        const qsizetype start = i;
        std::u16string run;
        int code = escapedCharacter(text, i);
        while (code >= 0x80) {
            run += char16_t(code);
            i += 6;
            code = i < text.size() && text[i] == u'\\' ? escapedCharacter(text, i) : -1;
        }
        if (run.empty()) {
            i += 2; // any other escape, "\\" included, is left as it is
            continue;
        }
        if (const std::optional<QString> spelled = escapedRunInTextForm(run, readAs.codePage)) {
            out += text.mid(copied, start - copied);
            out += *spelled;
            copied = i;
        }
    }
    if (copied == 0)
        return json;
    out += text.mid(copied);
    return out;
}

} // namespace tessary
