// A model of Windows' conversions through the double-byte code pages of
// Chinese, Japanese and Korean Windows (932, 936, 949, 950), where the system
// has none of its own. Built once per code page from the system's iconv
// tables, with Windows' own mappings laid over them where the two differ:
// the single bytes Windows gives private-use characters, and the areas it
// reserves for user-defined characters.
#pragma once

#include "platform/CodePage.h"

#include <string>
#include <string_view>

namespace platform::detail {

// True for 932, 936, 949 and 950.
bool isModelledDoubleByte(CodePage codePage);

// As MultiByteToWideChar without flags: a lead byte takes the next byte
// (unless it is the last or a NUL) and a pair the code page does not define
// gives the code page's default character.
std::u16string decodeDoubleByte(std::string_view bytes, CodePage codePage);

// As WideCharToMultiByte without flags, but without best fit: a character
// the code page lacks, and each unit of a surrogate pair, becomes '?'.
std::string encodeDoubleByte(std::u16string_view text, CodePage codePage);

} // namespace platform::detail
