#include "cli/TerminalText.h"

#include <algorithm>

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

bool needsEscape(QChar c, bool keepLineBreaks)
{
    return isControl(c.unicode()) && !(keepLineBreaks && c == u'\n');
}

// Most text holds no control character at all: it is handed back as it is,
// shared, without a copy.
QString visible(const QString &text, bool keepLineBreaks)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [keepLineBreaks](QChar c) {
        return needsEscape(c, keepLineBreaks);
    });
    if (first == text.cend())
        return text;
    QString out;
    out.reserve(text.size() + 8);
    out.append(text.constData(), first - text.cbegin());
    for (auto c = first; c != text.cend(); ++c) {
        if (needsEscape(*c, keepLineBreaks))
            appendVisible(out, c->unicode());
        else
            out += *c;
    }
    return out;
}

} // namespace

QString visibleControls(const QString &text)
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

QString terminalSafe(const QString &output)
{
    return visible(output, true);
}

} // namespace tessary::cli
