// The UTF-8 repair: OBS Studio writes collections as UTF-8 without a mark, so
// a text read through the ANSI code page holds each character outside ASCII
// as its UTF-8 bytes, one character per byte. The repair gives back the real
// characters.
#pragma once

#include "core/TextEncoding.h"

#include <QString>

namespace tessary {

// Re-encodes text in the ANSI code page and decodes those bytes as UTF-8,
// but only where that restores: the text was read through the code page
// (encoding Ansi), every character has its own byte there, and the bytes are
// well-formed UTF-8. In every other case the text comes back unchanged, so
// real characters (a file with a mark, a \u escape, a file saved in the code
// page itself) are never damaged.
QString utf8Repair(const QString &text, TextEncoding readAs);

// The way back: a value in the form a text read as readAs spells it, so that
// it can be written into that text. Without a mark each character outside
// ASCII becomes its UTF-8 bytes, one code-page character per byte; value may
// already be in that form. With a mark the value stays as it is.
QString inTextForm(const QString &value, TextEncoding readAs);

} // namespace tessary
