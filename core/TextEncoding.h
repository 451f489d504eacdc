// The encoding a collection file was read in; it is written back in the same.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessary {

enum class TextEncoding
{
    Ansi,    // no byte-order mark: one character per byte, the ANSI code page
    Utf8Bom, // EF BB BF
    Utf16LE, // FF FE
    Utf16BE, // FE FF
};

// Detects a byte-order mark (UTF-8, then UTF-16 LE, then UTF-16 BE) and
// decodes the rest; without a mark every byte goes through the ANSI code page.
QString decodeFileBytes(const QByteArray &bytes, TextEncoding *found);

// The mark of the encoding followed by the encoded text.
QByteArray encodeFileText(const QString &text, TextEncoding encoding);

} // namespace tessary
