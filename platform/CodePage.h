// Text conversions between UTF-16 and byte encodings.
//
// The "ANSI code page" is the system's single-byte code page: on Windows the
// active one (GetACP), elsewhere Windows-1252 as Windows maps it, so that every
// byte survives a decode and encode unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One UTF-16 code unit per byte, as the ANSI code page assigns it.
std::u16string decodeAnsi(std::string_view bytes);

// Characters the code page lacks become their best-fit byte where there is
// one, else '?'. Use isExactlyAnsi() to learn whether that happened.
std::string encodeAnsi(std::u16string_view text);

// True when every character of text has its own byte in the code page (no
// best fit, no default character): decodeAnsi(encodeAnsi(text)) == text.
bool isExactlyAnsi(std::u16string_view text);

// Decodes UTF-8; each ill-formed sequence becomes U+FFFD and decoding goes on.
std::u16string decodeUtf8(std::string_view bytes);
bool isWellFormedUtf8(std::string_view bytes);
// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string encodeUtf8(std::u16string_view text);

// UTF-16 without a byte-order mark. A trailing odd byte decodes to U+FFFD.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian);
std::string encodeUtf16(std::u16string_view text, bool bigEndian);

} // namespace platform
