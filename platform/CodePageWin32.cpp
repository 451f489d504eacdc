// The code page conversions of Windows: the active ANSI code page, any other
// code page by number and the system's UTF-8 decoder, converting without
// flags so that best fit and the default character behave as everywhere else
// on the system.
#include "platform/CodePage.h"
#include "platform/WideString.h"

#include <algorithm>

namespace platform {

namespace {

// The API takes int lengths; longer texts go in pieces of this size.
constexpr std::size_t pieceSize = 1u << 30;

// A piece of bytes that does not end inside a UTF-8 sequence.
std::size_t utf8PieceLength(std::string_view bytes)
{
    if (bytes.size() <= pieceSize)
        return bytes.size();
    std::size_t length = pieceSize;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80;
         ++back)
        --length;
    return length;
}

// False (and nothing appended) when the system refuses the bytes.
bool appendDecoded(UINT codePage, DWORD flags, std::string_view bytes, std::u16string &out)
{
    const int size = static_cast<int>(bytes.size());
    const int needed = ::MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (needed <= 0)
        return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    const int written = ::MultiByteToWideChar(codePage, flags, bytes.data(), size,
                                              reinterpret_cast<wchar_t *>(&out[start]), needed);
    out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
    return written > 0;
}

bool decodeUtf8Pieces(DWORD flags, std::string_view bytes, std::u16string &out)
{
    while (!bytes.empty()) {
        const std::size_t length = utf8PieceLength(bytes);
        if (!appendDecoded(CP_UTF8, flags, bytes.substr(0, length), out))
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string encode(UINT codePage, std::u16string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t length = std::min(text.size(), pieceSize);
        if (length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
            --length; // keep a surrogate pair together
        const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
        const int size = static_cast<int>(length);
        const int needed =
            ::WideCharToMultiByte(codePage, 0, wide, size, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            break;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(needed));
        const int written =
            ::WideCharToMultiByte(codePage, 0, wide, size, &out[start], needed, nullptr, nullptr);
        out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
        text.remove_prefix(length);
    }
    return out;
}

// A piece of bytes that does not end between the two bytes of a character.
std::size_t codePagePieceLength(UINT codePage, std::string_view bytes)
{
    if (bytes.size() <= pieceSize)
        return bytes.size();
    std::size_t length = pieceSize;
    // Count back over lead bytes: an odd run ending at the cut is split.
    std::size_t leads = 0;
    while (leads < length &&
           ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[length - 1 - leads])))
        ++leads;
    return leads % 2 == 1 ? length - 1 : length;
}

} // namespace

CodePage ansiCodePage()
{
    return CodePage{::GetACP()};
}

std::u16string decodeCodePage(std::string_view bytes, CodePage codePage)
{
    if (codePage.codec)
        return codePage.codec->decode(bytes);
    const UINT number = codePage.number;
    std::u16string out;
    while (!bytes.empty()) {
        const std::size_t length = codePagePieceLength(number, bytes);
        if (!appendDecoded(number, 0, bytes.substr(0, length), out))
            break;
        bytes.remove_prefix(length);
    }
    return out;
}

std::string encodeCodePage(std::u16string_view text, CodePage codePage)
{
    if (codePage.codec)
        return codePage.codec->encode(text);
    return encode(codePage.number, text);
}

bool isExactlyIn(std::u16string_view text, CodePage codePage)
{
    return decodeCodePage(encodeCodePage(text, codePage), codePage) == text;
}

bool isSingleByte(CodePage codePage)
{
    if (codePage.codec)
        return codePage.codec->isSingleByte();
    CPINFO info{};
    return ::GetCPInfo(codePage.number, &info) && info.MaxCharSize == 1;
}

std::u16string decodeUtf8(std::string_view bytes)
{
    std::u16string out;
    decodeUtf8Pieces(0, bytes, out);
    return out;
}

bool isWellFormedUtf8(std::string_view bytes)
{
    std::u16string out;
    return decodeUtf8Pieces(MB_ERR_INVALID_CHARS, bytes, out);
}

} // namespace platform
