// The encoding a collection file was read in; it is written back in the same.
#pragma once

#include "platform/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tessary {

enum class TextEncoding
{
    Ansi,    // no byte-order mark: read through the code page
    Utf8Bom, // EF BB BF
    Utf16LE, // FF FE
    Utf16BE, // FE FF
    Utf8,    // no byte-order mark: UTF-8 that the code page would not keep
};

// How a held text was read: everything that writing it back, or writing a
// value into it, needs to know.
struct TextForm
{
    TextForm(TextEncoding encoding = TextEncoding::Ansi,
             platform::CodePage codePage = platform::ansiCodePage(), bool keepable = true)
        : encoding(encoding), codePage(codePage), keepable(keepable)
    {}

    TextEncoding encoding;
    platform::CodePage codePage; // the code page an Ansi text went through
    // False when neither the code page nor UTF-8 gives back the file's bytes:
    // the text can be analysed, but no collection may be written from it.
    bool keepable;

    bool operator==(const TextForm &other) const
    {
        return encoding == other.encoding && codePage == other.codePage &&
               keepable == other.keepable;
    }
};

// Detects a byte-order mark (UTF-8, then UTF-16 LE, then UTF-16 BE) and
// decodes the rest. Without a mark the bytes go through codePage when that
// gives them back exactly (always with a single-byte code page); else, when
// they are well-formed UTF-8, they are read as UTF-8, which a double-byte
// code page prefers anyway because any value written later survives in it;
// else through codePage all the same, marked as not keepable.
QString decodeFileBytes(QByteArrayView bytes, TextForm *found,
                        platform::CodePage codePage = platform::ansiCodePage());

// The mark of the encoding followed by the encoded text.
QByteArray encodeFileText(const QString &text, const TextForm &form);

} // namespace tessary
