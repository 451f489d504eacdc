#include "cli/TerminalText.h"

#include <cstddef>

namespace tessary::cli {

namespace {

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

bool needsEscape(char16_t c, bool keepLineBreaks)
{
    // Bitwise, not short-circuit: the search below runs on blocks of
    // characters without a branch per character.
    // C0 (a line break kept where asked), DEL and C1.
    const bool c0 = (c < 0x20) & !(keepLineBreaks & (c == u'\n'));
    return c0 | (char16_t(c - 0x7f) <= 0x9f - 0x7f);
}

// The first character of text that needs an escape, or text's end. A long
// report passes hundreds of thousands of lines through here, nearly all
// without one.
const char16_t *firstToEscape(const char16_t *begin, const char16_t *end, bool keepLineBreaks)
{
    constexpr std::ptrdiff_t kBlock = 16;
    const char16_t *c = begin;
    for (; end - c >= kBlock; c += kBlock) {
        bool any = false;
        for (std::ptrdiff_t i = 0; i < kBlock; ++i)
            any |= needsEscape(c[i], keepLineBreaks);
        if (any)
            break;
    }
    while (c != end && !needsEscape(*c, keepLineBreaks))
        ++c;
    return c;
}

// Most text holds no control character at all: it is handed back as it is,
// shared, without a copy.
QString visible(const QString &text, bool keepLineBreaks)
{
    const auto *begin = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = begin + text.size();
    const char16_t *first = firstToEscape(begin, end, keepLineBreaks);
    if (first == end)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    out.append(text.constData(), first - begin);
    for (const char16_t *c = first; c != end; ++c) {
        if (needsEscape(*c, keepLineBreaks))
            appendVisible(out, *c);
        else
            out += QChar(*c);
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
