// A text read through the code page holds a character outside ASCII that the
// JSON writes raw as its UTF-8 bytes, one code-page character per byte (the
// JSON form), and the UTF-8 repair gives the real character back. A \u
// escape, though, names its character exactly: "\u00c3\u00a4.png" is the file
// Ã¤.png, not ä.png. So that the one rule serves both, the escapes are spelled
// in the JSON form before a value is read; the repair then gives back exactly
// the escaped characters, and a raw and an escaped spelling that would read
// alike stay apart.
#pragma once

#include "core/TextEncoding.h"

#include <QString>
#include <optional>
#include <string>

namespace tessary {

// json (a whole text or the body of one string literal) with each run of \u
// escapes of characters outside ASCII written as those characters' UTF-8
// bytes in the code page the text was read through. Unchanged when the text
// was not read through a code page, and for a run whose bytes the code page
// does not give back exactly (then the characters read as they are).
QString escapesInTextForm(const QString &json, const TextForm &readAs);

// A run of \u escapes of characters outside ASCII as escapesInTextForm
// spells it in a text read through codePage: those characters' UTF-8 bytes
// as code-page characters; nullopt when the run stays as the characters
// themselves (an unpaired surrogate, bytes the code page does not give back).
std::optional<QString> escapedRunInTextForm(const std::u16string &characters,
                                            platform::CodePage codePage);

// The four hexadecimal digits of a \u escape at text[from], or -1.
int hexQuad(QStringView text, qsizetype from);

} // namespace tessary
