// The UTF-8 repair: OBS Studio writes collections as UTF-8 without a mark, so
// a text read through the ANSI code page holds each character outside ASCII
// as its UTF-8 bytes, one character per byte. The repair gives back the real
// characters.
#pragma once

#include "core/TextEncoding.h"

#include <QString>

namespace tessary {

// Re-encodes text in the code page it was read through and decodes those
// bytes as UTF-8, but only where that restores: the text was read through
// the code page (encoding Ansi), every character has its own bytes there,
// and the bytes are well-formed UTF-8. In every other case the text comes
// back unchanged, so real characters (a file with a mark or read as UTF-8, a
// \u escape, a file saved in the code page itself) are never damaged.
QString utf8Repair(const QString &text, const TextForm &readAs);

// The way back: value, in real characters, in the form a text read as readAs
// spells it, so that it can be written into that text. Read through the
// code page, each character outside ASCII becomes its UTF-8 bytes as
// code-page characters (Ã¤ too: letters that look like UTF-8 bytes are
// letters all the same). Otherwise (a mark, or read as UTF-8) the text holds
// real characters and the value stays as it is.
QString inTextForm(const QString &value, const TextForm &readAs);

} // namespace tessary
