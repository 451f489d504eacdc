/*
 * Gives typed read access to parsed JSON, which lies as a flat run of entries on a tape where a
 * container is followed by its contents. A value is just a tape pointer and an index, so stepping
 * into a member or element only moves the index. Path lookups chain such steps, and the first one
 * that fails yields Undefined, which the readers turn into an empty text or nullopt.
 */
#include "analysis/JsonDocument.h"

#include <cmath>

namespace tessary {

std::optional<JsonDocument> JsonDocument::parse(const QString &text, const TextForm &readAs,
                                                QString *error)
{
    std::optional<JsonTape> tape = JsonTape::parse(text, readAs, error);
    if (!tape)
        return std::nullopt;
    return JsonDocument(std::move(*tape));
}

JsonDocument JsonDocument::of(const QJsonObject &root)
{
    return JsonDocument(JsonTape::of(QJsonValue(root)));
}

namespace {

QString numberText(double d)
{
    // Whole numbers below 1e15 in size print as plain digits and fit qint64, so 3.0 gives "3". The
    // rest get 17 significant digits, enough to read back the same double.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
}

} // namespace

int JsonValue::toInt(int defaultValue) const
{
    if (!is(JsonKind::Number))
        return defaultValue;
    return m_tape->number(m_index).toInt(defaultValue);
}

JsonValue JsonValue::value(QStringView key) const
{
    if (!isObject())
        return {};
    const JsonTape::Index end = m_tape->next(m_index);
    JsonValue found;
    // Names and values alternate after the object's own entry, so at is a name and at + 1 its
    // value. Going on from next(at + 1) skips all that is nested in the value, and the loop runs
    // on after a match so that a later equal name wins.
    for (JsonTape::Index at = m_index + 1; at < end; at = m_tape->next(at + 1)) {
        if (m_tape->stringEquals(at, key))
            found = JsonValue(m_tape, at + 1);
    }
    return found;
}

JsonArray JsonValue::toArray() const
{
    return isArray() ? JsonArray(m_tape, m_index) : JsonArray();
}

QString JsonValue::toText() const
{
    if (!m_tape)
        return {};
    switch (m_tape->kind(m_index)) {
    case JsonKind::String:
        return m_tape->string(m_index);
    case JsonKind::Null:
        return QStringLiteral("null");
    case JsonKind::True:
        return QStringLiteral("true");
    case JsonKind::False:
        return QStringLiteral("false");
    case JsonKind::Number:
        return numberText(m_tape->number(m_index).toDouble());
    case JsonKind::Array:
    case JsonKind::Object:
        return m_tape->containerText(m_index);
    }
    return {};
}

namespace json {

namespace {

// Parses "[digits]" at pos; advances pos past the closing bracket.
std::optional<qsizetype> parseIndex(QStringView path, qsizetype &pos)
{
    qsizetype index = 0;
    qsizetype i = pos + 1;
    bool any = false;
    for (; i < path.size() && path[i].isDigit(); ++i) {
        index = index * 10 + (path[i].unicode() - u'0');
        // Tested after each digit, so the next multiplication by 10 starts from 2^40 at most and
        // stays far below the limit of a 64-bit index.
        if (index > (qsizetype(1) << 40))
            return std::nullopt;
        any = true;
    }
    // "[]", "[3" and "[x]" fail here with pos left as it was.
    if (!any || i >= path.size() || path[i] != u']')
        return std::nullopt;
    pos = i + 1;
    return index;
}

JsonValue elementAt(const JsonValue &array, qsizetype index)
{
    qsizetype i = 0;
    for (const JsonValue element : array.toArray()) {
        if (i++ == index)
            return element;
    }
    return {};
}

} // namespace

JsonValue lookup(const JsonValue &start, QStringView path)
{
    JsonValue current = start;
    qsizetype pos = 0;
    while (pos < path.size()) {
        if (path[pos] == u'[') {
            const std::optional<qsizetype> index = parseIndex(path, pos);
            if (!index || !current.isArray())
                return {};
            current = elementAt(current, *index);
            if (current.isUndefined())
                return {};
            continue;
        }
        // A dot only separates, so "a..b" asks a for a member with an empty name before b.
        if (path[pos] == u'.')
            ++pos;
        qsizetype end = pos;
        while (end < path.size() && path[end] != u'.' && path[end] != u'[')
            ++end;
        current = current.value(path.mid(pos, end - pos));
        if (current.isUndefined())
            return {};
        pos = end;
    }
    return current;
}

QString readText(const JsonValue &start, QStringView path)
{
    return lookup(start, path).toText();
}

std::optional<JsonArray> readArray(const JsonValue &start, QStringView path)
{
    const JsonValue value = lookup(start, path);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

} // namespace json

} // namespace tessary
