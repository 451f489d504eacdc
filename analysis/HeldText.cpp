#include "analysis/HeldText.h"

namespace tessary {

namespace {

// True when text holds no NUL and every line break is already CR LF.
bool linesAreNormal(const QString &text)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c > u'\r')
            continue;
        if (c == u'\0' || (c == u'\n' && (i == 0 || data[i - 1] != u'\r')) ||
            (c == u'\r' && (i + 1 == n || data[i + 1] != u'\n')))
            return false;
    }
    return true;
}

// Every line break (CR LF, lone CR, lone LF) becomes CR LF; a final lone CR
// or LF is dropped, a final CR LF kept; NULs go. A text with nothing to
// change is kept as it is, shared; otherwise the runs between line breaks
// are copied whole.
QString normalizeLines(const QString &text)
{
    if (linesAreNormal(text))
        return text;
    QString input = text;
    input.remove(QChar(u'\0'));
    const QChar *data = input.constData();
    const qsizetype n = input.size();
    QString out;
    out.reserve(n + n / 32 + 2);
    const QString crlf = QStringLiteral("\r\n");
    qsizetype runStart = 0;
    bool endsWithLoneBreak = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(data + runStart, i - runStart);
        const bool pair = c == u'\r' && i + 1 < n && data[i + 1] == u'\n';
        if (pair)
            ++i;
        out.append(crlf);
        runStart = i + 1;
        endsWithLoneBreak = !pair;
    }
    if (runStart < n) {
        out.append(data + runStart, n - runStart);
        endsWithLoneBreak = false;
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

HeldText HeldText::fromFileBytes(QByteArrayView bytes, platform::CodePage codePage)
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
