/*
 * Edits string values of a JSON text without writing the rest anew. The constructor scans the text
 * once into a list of literals with their positions and current values, plus two indices into that
 * list, one by value and one by root member name. Edits change the list and the value index
 * together and leave the loaded text alone, so the positions stay valid. Output copies the loaded
 * text around the rewritten literals.
 */
#include "analysis/JsonStringRewriter.h"

#include "core/JsonEscapes.h"

namespace tessary {

namespace {

// The value of the literal body (between the quotes), escapes resolved;
// nullopt for an escape that a JSON parser refuses.
std::optional<QString> decodeBody(QStringView body)
{
    if (!body.contains(u'\\'))
        return body.toString();
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= body.size())
            return std::nullopt;
        switch (body[i].unicode()) {
        case u'"':
        case u'\\':
        case u'/':
            out += body[i];
            break;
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
            // A surrogate pair comes as two escapes, each one UTF-16 unit.
            const int code = hexQuad(body, i + 1);
            if (code < 0)
                return std::nullopt;
            out += QChar(char16_t(code));
            // Stops on the last hex digit; the loop's own ++i steps past it.
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

bool isJsonSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

JsonStringRewriter::JsonStringRewriter(QString text, const TextForm &readAs)
    : m_text(std::move(text))
{
    // A body with an escape of a character outside ASCII reads in the JSON
    // form, as the analysis reads it.
    const auto decode = [&readAs](QStringView body) {
        return body.contains(QLatin1String("\\u"))
                   ? decodeBody(escapesInTextForm(body.toString(), readAs))
                   : decodeBody(body);
    };
    const QChar *data = m_text.constData();
    const qsizetype n = m_text.size();
    int depth = 0;          // open objects and arrays around the position
    QString topLevelMember; // a member of the root object whose value comes next
    bool awaitingTopLevelValue = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = data[i];
        if (c != u'"') {
            if (c == u'{' || c == u'[')
                ++depth;
            else if (c == u'}' || c == u']')
                --depth;
            // Only blanks and the colon may stand between a name and its string value. In {"a":
            // ["x"]} the bracket ends the wait, so "x" is not taken as the value of a.
            if (!isJsonSpace(c) && c != u':')
                awaitingTopLevelValue = false;
            ++i;
            continue;
        }
        const qsizetype start = i++;
        // An escape is skipped as a pair, so the quote in \" does not end the literal.
        while (i < n && data[i] != u'"')
            i += data[i] == u'\\' ? 2 : 1;
        if (i >= n)
            break;                 // an unterminated literal: nothing after it is a value
        const qsizetype end = ++i; // one past the closing quote
        const QStringView body(data + start + 1, end - start - 2);
        qsizetype next = end;
        while (next < n && isJsonSpace(data[next]))
            ++next;
        if (next < n && data[next] == u':') {
            // A member name, never a value.
            const std::optional<QString> member = decode(body);
            // Depth 1 is inside the root object, so the same name in a nested object is not
            // recorded.
            awaitingTopLevelValue = depth == 1 && member.has_value();
            if (awaitingTopLevelValue)
                topLevelMember = *member;
            continue;
        }
        const bool topLevelValue = awaitingTopLevelValue;
        awaitingTopLevelValue = false;
        std::optional<QString> value = decode(body);
        // A refused literal takes no number. Numbers count decoded values only, names left out: in
        // {"a":"x","b":["y"]} "x" is 0 and "y" is 1, and limitTo() and mark use the same numbers.
        if (!value)
            continue;
        const int index = int(m_literals.size());
        Literal literal;
        literal.start = start;
        literal.length = end - start;
        literal.value = std::move(*value);
        m_byValue[literal.value].append(index);
        if (topLevelValue)
            m_topLevel[topLevelMember].append(index);
        m_literals.append(std::move(literal));
    }
}

bool JsonStringRewriter::contains(const QString &value) const
{
    const auto it = m_byValue.constFind(value);
    // setValue() can leave an empty list behind, so a found key alone does not prove that a
    // literal has the value.
    return it != m_byValue.constEnd() && !it->isEmpty();
}

int JsonStringRewriter::replace(const QString &oldValue, const QString &newValue)
{
    if (oldValue == newValue)
        return 0;
    const auto it = m_byValue.find(oldValue);
    if (it == m_byValue.end() || it->isEmpty())
        return 0;
    // The list is taken out and its entry erased first, because adding newValue below may rehash
    // the table and invalidate the iterator.
    const QVector<int> moved = std::move(*it);
    m_byValue.erase(it);
    for (const int index : moved) {
        m_literals[index].value = newValue;
        // Stays set even if a later edit restores the first value; the literal is then written in
        // the form of jsonStringLiteral(), so a loaded \/ comes out as /.
        m_literals[index].changed = true;
    }
    // Joins literals that already had newValue: with "a" at 0 and 2 and "b" at 1, replace("a",
    // "b") returns 2, and a following replace("b", "c") changes all three.
    m_byValue[newValue] += moved;
    return int(moved.size());
}

std::optional<QString> JsonStringRewriter::topLevelValue(const QString &member) const
{
    const auto it = m_topLevel.constFind(member);
    if (it == m_topLevel.constEnd() || it->isEmpty())
        return std::nullopt;
    return m_literals[it->last()].value;
}

bool JsonStringRewriter::setTopLevelValue(const QString &member, const QString &newValue)
{
    const auto it = m_topLevel.constFind(member);
    if (it == m_topLevel.constEnd() || it->isEmpty())
        return false;
    for (const int index : *it)
        setValue(index, newValue);
    return true;
}

void JsonStringRewriter::setValue(int index, const QString &newValue)
{
    Literal &literal = m_literals[index];
    if (literal.value == newValue)
        return;
    // Has to run while literal.value is still the old key. A literal outside the limit is in no
    // list, so nothing is removed then, and the test below keeps it out of the new one as well.
    m_byValue[literal.value].removeOne(index);
    if (!m_limit || m_limit->contains(index))
        m_byValue[newValue].append(index);
    literal.value = newValue;
    literal.changed = true;
}

void JsonStringRewriter::limitTo(const QSet<int> &literals)
{
    // Kept for setValue(), which would otherwise list a literal outside the set again.
    m_limit = literals;
    for (auto it = m_byValue.begin(); it != m_byValue.end();) {
        it->removeIf([&literals](int index) { return !literals.contains(index); });
        it = it->isEmpty() ? m_byValue.erase(it) : std::next(it);
    }
}

QString JsonStringRewriter::textWithMarkedValues(
    const QSet<QString> &values, const std::function<QString(const QString &, int)> &mark) const
{
    QString out;
    out.reserve(m_text.size() + m_text.size() / 8);
    qsizetype copied = 0;
    for (int index = 0; index < m_literals.size(); ++index) {
        const Literal &literal = m_literals[index];
        // Goes by the literals themselves, not the value index, so limitTo() has no effect here;
        // mark gets the number to tell equal values apart.
        const bool marked = values.contains(literal.value);
        if (!marked && !literal.changed)
            continue;
        out += QStringView(m_text).mid(copied, literal.start - copied);
        out += jsonStringLiteral(marked ? mark(literal.value, index) : literal.value);
        copied = literal.start + literal.length;
    }
    out += QStringView(m_text).mid(copied);
    return out;
}

QStringList JsonStringRewriter::valuesStartingWith(const QString &prefix) const
{
    QStringList values;
    for (auto it = m_byValue.constBegin(); it != m_byValue.constEnd(); ++it) {
        if (!it->isEmpty() && it.key().startsWith(prefix))
            values << it.key();
    }
    values.sort();
    return values;
}

QString JsonStringRewriter::text() const
{
    QString out;
    out.reserve(m_text.size() + m_text.size() / 8);
    qsizetype copied = 0;
    for (const Literal &literal : m_literals) {
        if (!literal.changed)
            continue;
        // In {"a":"x"} the literal "x" starts at 5 with length 3, so characters 0 to 4 are copied,
        // the new literal follows and copied becomes 8, leaving the closing brace for the tail.
        out += QStringView(m_text).mid(copied, literal.start - copied);
        out += jsonStringLiteral(literal.value);
        copied = literal.start + literal.length;
    }
    out += QStringView(m_text).mid(copied);
    return out;
}

void appendJsonStringLiteral(QString &out, QStringView value)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    out += u'"';
    qsizetype plain = 0; // start of the run copied as it is
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Characters that need no escape are copied a run at a time: for a\b the run "a" goes out
        // here, then the escaped backslash, and "b" follows after the loop.
        out += value.mid(plain, i - plain);
        plain = i + 1;
        switch (c) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QLatin1String("\\u00");
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 0xf]);
        }
    }
    out += value.mid(plain);
    out += u'"';
}

QString jsonStringLiteral(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    appendJsonStringLiteral(out, value);
    return out;
}

} // namespace tessary
