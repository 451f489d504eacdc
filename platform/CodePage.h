// Text conversions between UTF-16 and byte encodings.
//
// The "ANSI code page" is the system's code page: on Windows the active one
// (GetACP), elsewhere Windows-1252 as Windows maps it, so that every byte
// survives a decode and encode unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A Windows code page by its number: CodePage{1252}, CodePage{932}.
enum class CodePage : unsigned int
{
};

// The system's ANSI code page: GetACP() on Windows, 1252 elsewhere.
CodePage ansiCodePage();

// Conversions through a given code page, as Windows converts without flags:
// a character the code page lacks becomes its best-fit bytes where there is
// some, else '?' (isExactlyIn tells whether that happened).
// Elsewhere Windows-1252 (with its best-fit table) and the double-byte code
// pages 932, 936, 949 and 950 are known; the latter are modelled on Windows'
// tables, without its best fit: a character the code page lacks becomes '?'.
// Any other code page is taken as 1252 there.
std::u16string decodeCodePage(std::string_view bytes, CodePage codePage);
std::string encodeCodePage(std::u16string_view text, CodePage codePage);

// True when every character of text has its own bytes in the code page:
// decodeCodePage(encodeCodePage(text)) == text.
bool isExactlyIn(std::u16string_view text, CodePage codePage);

// True for a code page of one byte per character, where every byte sequence
// survives a decode and encode.
bool isSingleByte(CodePage codePage);

// Decodes UTF-8; each ill-formed sequence becomes U+FFFD and decoding goes on.
std::u16string decodeUtf8(std::string_view bytes);
bool isWellFormedUtf8(std::string_view bytes);
// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string encodeUtf8(std::u16string_view text);

// UTF-16 without a byte-order mark. A trailing odd byte decodes to U+FFFD.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian);
std::string encodeUtf16(std::u16string_view text, bool bigEndian);

} // namespace platform
