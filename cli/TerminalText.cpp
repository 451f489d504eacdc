#include "cli/TerminalText.h"

namespace tessary::cli {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

void appendVisible(QString &out, char16_t c)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    switch (c) {
    case u'\n':
        out += QLatin1String("\\n");
        return;
    case u'\r':
        out += QLatin1String("\\r");
        return;
    case u'\t':
        out += QLatin1String("\\t");
        return;
    default:
        break;
    }
    out += c < 0x80 ? QLatin1String("\\x") : QLatin1String("\\u00");
    out += QChar(hex[(c >> 4) & 0xf]);
    out += QChar(hex[c & 0xf]);
}

QString visible(QStringView text, bool keepLineBreaks)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()) && !(keepLineBreaks && c == u'\n'))
            appendVisible(out, c.unicode());
        else
            out += c;
    }
    return out;
}

} // namespace

QString visibleControls(QStringView text)
{
    return visible(text, false);
}

QString visibleLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        out += visibleControls(line);
        out += u'\n';
    }
    return out;
}

QString terminalSafe(QStringView output)
{
    return visible(output, true);
}

} // namespace tessary::cli
