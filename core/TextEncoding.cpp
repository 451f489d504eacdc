#include "core/TextEncoding.h"

#include "core/TextBridge.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// Windows-1252's 256 characters, as the platform decodes them.
std::array<char16_t, 256> windows1252Table()
{
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[std::size_t(b)] = char(b);
    const std::u16string characters = platform::decodeCodePage(bytes, platform::CodePage{1252});
    std::array<char16_t, 256> table{};
    std::copy_n(characters.begin(), std::min<std::size_t>(characters.size(), 256), table.begin());
    return table;
}

// bytes through a single-byte code page, straight into the text: a
// collection runs to megabytes, and a detour through another string would
// hold it twice. Where the code page keeps ASCII as it is, runs of ASCII
// bytes are widened without the table.
QString decodeThrough(const std::array<char16_t, 256> &table, std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    auto *to = reinterpret_cast<char16_t *>(text.data());
    const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = from + bytes.size();
    bool keepsAscii = true;
    for (int b = 0; b < 0x80; ++b)
        keepsAscii = keepsAscii && table[std::size_t(b)] == char16_t(b);
    constexpr std::size_t kRun = 16;
    while (keepsAscii && std::size_t(end - from) >= kRun) {
        std::uint64_t high[2];
        std::memcpy(high, from, kRun);
        if (((high[0] | high[1]) & 0x8080808080808080ull) == 0) {
            for (std::size_t k = 0; k < kRun; ++k)
                to[k] = from[k];
        } else {
            for (std::size_t k = 0; k < kRun; ++k)
                to[k] = table[from[k]];
        }
        from += kRun;
        to += kRun;
    }
    while (from < end)
        *to++ = table[*from++];
    return text;
}

} // namespace

QString decodeFileBytes(QByteArrayView bytes, TextForm *found, platform::CodePage codePage)
{
    const std::string_view all(bytes.data(), size_t(bytes.size()));
    TextForm form(TextEncoding::Ansi, codePage);
    std::u16string text;
    if (startsWith(all, kUtf8Mark)) {
        form.encoding = TextEncoding::Utf8Bom;
        const std::string_view rest = all.substr(kUtf8Mark.size());
        text = platform::decodeUtf8(rest);
        // A broken sequence decodes to U+FFFD, which is not written back as it stood.
        form.keepable = platform::isWellFormedUtf8(rest);
    } else if (startsWith(all, kUtf16LEMark) || startsWith(all, kUtf16BEMark)) {
        const bool bigEndian = startsWith(all, kUtf16BEMark);
        form.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        const std::string_view rest = all.substr(kUtf16LEMark.size());
        text = platform::decodeUtf16(rest, bigEndian);
        // An odd last byte or a lone surrogate may not come back as it stood.
        form.keepable = platform::encodeUtf16(text, bigEndian) == rest;
    } else if (codePage == platform::CodePage{1252}) {
        // Windows-1252 gives back every byte sequence, as Windows maps it, so
        // the text is kept in it; one character per byte, decoded in place.
        if (found)
            *found = form;
        return decodeThrough(windows1252Table(), all);
    } else {
        text = platform::decodeCodePage(all, codePage);
        const bool kept = platform::encodeCodePage(text, codePage) == all;
        if (!kept || !platform::isSingleByte(codePage)) {
            if (platform::isWellFormedUtf8(all)) {
                form.encoding = TextEncoding::Utf8;
                text = platform::decodeUtf8(all);
            } else {
                form.keepable = kept;
            }
        }
    }
    if (found)
        *found = form;
    return fromU16(text);
}

QByteArray encodeFileText(const QString &text, const TextForm &form)
{
    const std::u16string units = toU16(text);
    switch (form.encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Mark.data(), qsizetype(kUtf8Mark.size())) +
               toBytes(platform::encodeUtf8(units));
    case TextEncoding::Utf16LE:
        return QByteArray(kUtf16LEMark.data(), qsizetype(kUtf16LEMark.size())) +
               toBytes(platform::encodeUtf16(units, false));
    case TextEncoding::Utf16BE:
        return QByteArray(kUtf16BEMark.data(), qsizetype(kUtf16BEMark.size())) +
               toBytes(platform::encodeUtf16(units, true));
    case TextEncoding::Utf8:
        return toBytes(platform::encodeUtf8(units));
    case TextEncoding::Ansi:
        break;
    }
    return toBytes(platform::encodeCodePage(units, form.codePage));
}

} // namespace tessary
