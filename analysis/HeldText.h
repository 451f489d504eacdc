// The collection's text as the program holds it: the working copy that the
// analyses parse and the migration rewrites and saves.
#pragma once

#include "core/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace tessary {

// Line semantics: setting the text removes every NUL, then splits it into
// lines at CR LF, lone CR or lone LF (a final CR LF is kept as an empty last
// line, a final lone CR or LF is dropped). Reading the text joins the lines
// with CR LF. The text is stored joined, which is what every reader wants.
class HeldText
{
public:
    HeldText() = default;
    HeldText(const QString &text, const TextForm &form);

    // Decodes file bytes (byte-order-mark detection, else codePage or UTF-8)
    // into a held text.
    static HeldText fromFileBytes(QByteArrayView bytes,
                                  platform::CodePage codePage = platform::ansiCodePage());

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    QStringList lines() const;

    TextEncoding encoding() const { return m_form.encoding; }
    // Carry it into every text made from this one: it decides how values are
    // written into the text and whether it may be saved at all.
    const TextForm &form() const { return m_form; }
    // False when the load could not hold the file so that it is written back
    // unchanged: every command that saves a collection refuses then.
    bool keepable() const { return m_form.keepable; }
    // The bytes to write back: the text in the encoding found at load.
    QByteArray toFileBytes() const;

    bool operator==(const HeldText &other) const
    {
        return m_text == other.m_text && m_form == other.m_form;
    }

private:
    QString m_text; // lines joined with CR LF
    TextForm m_form;
};

} // namespace tessary
