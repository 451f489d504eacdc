/*
 * Finds the string values of a JSON text in one scan and lets a caller swap them by decoded value,
 * while the rest of the text passes through untouched. The constructor records where the values
 * stand and indexes them by value; contains() and replace() work on that index, and text() splices
 * changed literals into the original. Offsets point into m_text and index entries into m_literals,
 * so the text must stay as it is and the list must keep its order.
 */
#include "migration/JsonStringRewriter.h"

namespace tessary {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The value of the literal body (between the quotes), escapes resolved.
QString decodeBody(QStringView body)
{
    if (!body.contains(u'\\'))
        return body.toString();
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c != u'\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const QChar e = body[++i];
        switch (e.unicode()) {
        case u'b':
            out += u'\b';
            break;
        case u'f':
            out += u'\f';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'u': {
            int code = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < body.size()) {
                const int h = hexValue(body[i + 1]);
                if (h < 0)
                    break;
                code = code * 16 + h;
                ++digits;
                ++i;
            }
            out += QChar(char16_t(code));
            break;
        }
        default: // \" \\ \/ and anything the parser would refuse
            out += e;
            break;
        }
    }
    return out;
}

bool isJsonSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

JsonStringRewriter::JsonStringRewriter(QString text) : m_text(std::move(text))
{
    const QChar *data = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype i = 0;
    while (i < n) {
        if (data[i] != u'"') {
            ++i;
            continue;
        }
        const qsizetype start = i++;
        // Stepping over two characters at a backslash keeps an escaped quote from ending the
        // literal. A backslash at the very end takes i to n + 1, hence the >= below.
        while (i < n && data[i] != u'"')
            i += data[i] == u'\\' ? 2 : 1;
        if (i >= n)
            break;                 // an unterminated literal: nothing after it is a value
        const qsizetype end = ++i; // one past the closing quote
        qsizetype next = end;
        while (next < n && isJsonSpace(data[next]))
            ++next;
        if (next < n && data[next] == u':')
            continue; // a member name, never a value
        Literal literal;
        // Start and length include both quotes, the value does not: for "ab" at offset 5, end is
        // 9, length 4, and the body is 2 characters from offset 6.
        literal.start = start;
        literal.length = end - start;
        literal.value = decodeBody(QStringView(data + start + 1, end - start - 2));
        // The size before the append is the index this literal is about to get.
        m_byValue[literal.value].append(int(m_literals.size()));
        m_literals.append(std::move(literal));
    }
}

bool JsonStringRewriter::contains(const QString &value) const
{
    const auto it = m_byValue.constFind(value);
    return it != m_byValue.constEnd() && !it->isEmpty();
}

int JsonStringRewriter::replace(const QString &oldValue, const QString &newValue)
{
    const auto it = m_byValue.find(oldValue);
    if (it == m_byValue.end() || it->isEmpty())
        return 0;
    // The old entry is emptied and erased before the new one is touched: an insertion may
    // invalidate the iterator, and equal old and new values would double the list. Literals that
    // already held newValue merge with the moved ones, so a later replace takes them together.
    const QVector<int> moved = std::move(*it);
    m_byValue.erase(it);
    for (const int index : moved) {
        m_literals[index].value = newValue;
        m_literals[index].changed = true;
    }
    m_byValue[newValue] += moved;
    return int(moved.size());
}

QString JsonStringRewriter::text() const
{
    QString out;
    out.reserve(m_text.size() + m_text.size() / 8);
    qsizetype copied = 0;
    // The literals lie in text order without overlap, so one pass will do; copied marks how far
    // the original has been written. An unchanged literal keeps its own spelling, escapes
    // included.
    for (const Literal &literal : m_literals) {
        if (!literal.changed)
            continue;
        out += QStringView(m_text).mid(copied, literal.start - copied);
        out += jsonStringLiteral(literal.value);
        copied = literal.start + literal.length;
    }
    out += QStringView(m_text).mid(copied);
    return out;
}

QString jsonStringLiteral(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace tessary
