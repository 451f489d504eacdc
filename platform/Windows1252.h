// Windows-1252 as Windows maps it, with its best-fit table: the ANSI code page
// where the system has none. Portable, so that the Windows build can check it
// against the system's own conversion.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// One UTF-16 code unit per byte. The five bytes the code page leaves
// undefined give the C1 control of the same value, as on Windows.
std::u16string decodeWindows1252(std::string_view bytes);

// A character the code page lacks becomes its best-fit byte where Windows has
// one, else '?'; each unit of a surrogate pair is one such character.
std::string encodeWindows1252(std::u16string_view text);

// True when every character has its own byte (no best fit, no '?').
bool isExactlyWindows1252(std::u16string_view text);

} // namespace platform::detail
