// Text conversions between UTF-16 and byte encodings.
//
// The "ANSI code page" is the system's code page: on Windows the active one
// (GetACP), elsewhere Windows-1252 as Windows maps it, so that every byte
// survives a decode and encode unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The conversions of one code page, given with it where the host's own are
// not to be used: the tests bring a model of the double-byte code pages of
// Windows this way to hosts that have none.
class CodePageCodec
{
public:
    virtual ~CodePageCodec() = default;
    virtual std::u16string decode(std::string_view bytes) const = 0;
    virtual std::string encode(std::u16string_view text) const = 0;
    virtual bool isSingleByte() const = 0;

protected:
    CodePageCodec() = default;
    CodePageCodec(const CodePageCodec &) = default;
    CodePageCodec &operator=(const CodePageCodec &) = default;
};

// A Windows code page by its number: CodePage{1252}, CodePage{932}. With a
// codec, the codec converts in place of the host; it is not owned and must
// outlive every copy of the code page.
struct CodePage
{
    unsigned int number = 1252;
    const CodePageCodec *codec = nullptr;

    bool operator==(const CodePage &other) const
    {
        return number == other.number && codec == other.codec;
    }
    bool operator!=(const CodePage &other) const { return !(*this == other); }
};

// The system's ANSI code page: GetACP() on Windows, 1252 elsewhere.
CodePage ansiCodePage();

// Conversions through a given code page (its codec when it has one), as
// Windows converts without flags: a character the code page lacks becomes
// its best-fit bytes where there is some, else '?' (isExactlyIn tells
// whether that happened). Elsewhere only Windows-1252 (with its best-fit
// table) is known; any other code page without a codec is taken as 1252.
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
