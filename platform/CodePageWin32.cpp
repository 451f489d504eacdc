// The code page conversions of Windows: the active ANSI code page and the
// system's UTF-8 decoder, converting without flags so that best fit and the
// default character behave as everywhere else on the system.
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

bool decode(UINT codePage, DWORD flags, std::string_view bytes, std::u16string &out)
{
    while (!bytes.empty()) {
        const std::size_t length =
            codePage == CP_UTF8 ? utf8PieceLength(bytes) : std::min(bytes.size(), pieceSize);
        if (!appendDecoded(codePage, flags, bytes.substr(0, length), out))
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

} // namespace

std::u16string decodeAnsi(std::string_view bytes)
{
    std::u16string out;
    decode(CP_ACP, 0, bytes, out);
    return out;
}

std::string encodeAnsi(std::u16string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t length = std::min(text.size(), pieceSize);
        if (length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
            --length; // keep a surrogate pair together
        const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
        const int size = static_cast<int>(length);
        const int needed =
            ::WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            break;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(needed));
        const int written =
            ::WideCharToMultiByte(CP_ACP, 0, wide, size, &out[start], needed, nullptr, nullptr);
        out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
        text.remove_prefix(length);
    }
    return out;
}

bool isExactlyAnsi(std::u16string_view text)
{
    return decodeAnsi(encodeAnsi(text)) == text;
}

std::u16string decodeUtf8(std::string_view bytes)
{
    std::u16string out;
    decode(CP_UTF8, 0, bytes, out);
    return out;
}

bool isWellFormedUtf8(std::string_view bytes)
{
    std::u16string out;
    return decode(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, out);
}

} // namespace platform
