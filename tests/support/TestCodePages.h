// The code pages the tests convert through. The double-byte code pages of
// Chinese, Japanese and Korean Windows (932, 936, 949, 950) are the system's
// own on Windows; elsewhere they come with a model of Windows' conversions,
// built from the system's iconv tables with Windows' own mappings laid over
// them where the two differ: the single bytes Windows gives private-use
// characters, and the areas it reserves for user-defined characters.
//
// The model converts as MultiByteToWideChar and WideCharToMultiByte without
// flags, but without best fit: a lead byte takes the next byte (unless it is
// the last or a NUL), a pair the code page does not define gives the code
// page's default character, and a character the code page lacks, and each
// unit of a surrogate pair, becomes '?'.
#pragma once

#include "platform/CodePage.h"

namespace tessary::test {

// The code page of that number, with the model where the host needs it.
platform::CodePage testCodePage(unsigned number);

} // namespace tessary::test
