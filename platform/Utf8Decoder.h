// The portable UTF-8 decoder behind decodeUtf8() where the system has none.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// Decodes UTF-8, replacing each maximal ill-formed subpart with one U+FFFD
// (the practice the Unicode standard recommends). wellFormed, when given, is
// set to whether no replacement was needed.
std::u16string decodeUtf8Replacing(std::string_view bytes, bool *wellFormed = nullptr);

} // namespace platform::detail
