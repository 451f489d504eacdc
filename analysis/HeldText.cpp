#include "analysis/HeldText.h"

namespace tessary {

namespace {

// Every line break (CR LF, lone CR, lone LF) becomes CR LF; a final lone CR
// or LF is dropped, a final CR LF kept; NULs go.
QString normalizeLines(QString input)
{
    input.remove(QChar(u'\0'));
    QString out;
    out.reserve(input.size() + input.size() / 32);
    const qsizetype n = input.size();
    bool endsWithLoneBreak = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = input[i];
        if (c == u'\r' || c == u'\n') {
            const bool crlf = c == u'\r' && i + 1 < n && input[i + 1] == u'\n';
            if (crlf)
                ++i;
            out += QStringLiteral("\r\n");
            endsWithLoneBreak = !crlf;
        } else {
            out += c;
            endsWithLoneBreak = false;
        }
    }
    if (endsWithLoneBreak)
        out.chop(2);
    return out;
}

} // namespace

HeldText::HeldText(const QString &text, const TextForm &form) : m_form(form)
{
    setText(text);
}

HeldText HeldText::fromFileBytes(const QByteArray &bytes, platform::CodePage codePage)
{
    TextForm form;
    const QString text = decodeFileBytes(bytes, &form, codePage);
    return HeldText(text, form);
}

void HeldText::setText(const QString &text)
{
    m_text = normalizeLines(text);
}

QStringList HeldText::lines() const
{
    if (m_text.isEmpty())
        return {};
    QStringList result = m_text.split(QStringLiteral("\r\n"));
    return result;
}

QByteArray HeldText::toFileBytes() const
{
    return encodeFileText(m_text, m_form);
}

} // namespace tessary
