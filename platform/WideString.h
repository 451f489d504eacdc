// Helpers shared by the Windows implementation: UTF-16 strings as the Win32
// API spells them, and the system's error texts.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace platform::detail {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t holds UTF-16");

inline std::wstring toWide(std::u16string_view text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text.data()), text.size());
}

inline std::u16string fromWide(const wchar_t *text, std::size_t size)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text), size);
}

inline std::u16string fromWide(std::wstring_view text)
{
    return fromWide(text.data(), text.size());
}

// The path as the API wants it; false when it holds a NUL, which would cut
// the name short and name another file.
inline bool toWidePath(const std::u16string &path, std::wstring &wide)
{
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
        return false;
    wide = toWide(path);
    return true;
}

// The system's text for an error code, without the trailing line break.
inline std::u16string systemErrorText(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text;
    if (length > 0 && buffer)
        text.assign(buffer, length);
    if (buffer)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"Error " + std::to_wstring(error);
    return fromWide(text);
}

} // namespace platform::detail
