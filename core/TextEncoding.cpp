#include "core/TextEncoding.h"

#include "core/TextBridge.h"
#include "platform/CodePage.h"

#include <string_view>

namespace tessary {

namespace {

constexpr std::string_view kUtf8Mark("\xEF\xBB\xBF", 3);
constexpr std::string_view kUtf16LEMark("\xFF\xFE", 2);
constexpr std::string_view kUtf16BEMark("\xFE\xFF", 2);

bool startsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

QByteArray toBytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

QString decodeFileBytes(const QByteArray &bytes, TextEncoding *found)
{
    const std::string_view all(bytes.constData(), size_t(bytes.size()));
    TextEncoding encoding = TextEncoding::Ansi;
    std::u16string text;
    if (startsWith(all, kUtf8Mark)) {
        encoding = TextEncoding::Utf8Bom;
        text = platform::decodeUtf8(all.substr(kUtf8Mark.size()));
    } else if (startsWith(all, kUtf16LEMark)) {
        encoding = TextEncoding::Utf16LE;
        text = platform::decodeUtf16(all.substr(kUtf16LEMark.size()), false);
    } else if (startsWith(all, kUtf16BEMark)) {
        encoding = TextEncoding::Utf16BE;
        text = platform::decodeUtf16(all.substr(kUtf16BEMark.size()), true);
    } else {
        text = platform::decodeAnsi(all);
    }
    if (found)
        *found = encoding;
    return fromU16(text);
}

QByteArray encodeFileText(const QString &text, TextEncoding encoding)
{
    const std::u16string units = toU16(text);
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Mark.data(), qsizetype(kUtf8Mark.size())) +
               toBytes(platform::encodeUtf8(units));
    case TextEncoding::Utf16LE:
        return QByteArray(kUtf16LEMark.data(), qsizetype(kUtf16LEMark.size())) +
               toBytes(platform::encodeUtf16(units, false));
    case TextEncoding::Utf16BE:
        return QByteArray(kUtf16BEMark.data(), qsizetype(kUtf16BEMark.size())) +
               toBytes(platform::encodeUtf16(units, true));
    case TextEncoding::Ansi:
        break;
    }
    return toBytes(platform::encodeAnsi(units));
}

} // namespace tessary
