// Reading the collection's JSON by path: a dot steps into a member, [i]
// selects element i of an array (from 0), e.g. "settings.playlist[3].value".
// Member names match exactly; of two equal names the last counts.
#pragma once

#include "analysis/JsonTape.h"
#include "core/TextEncoding.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tessary {

class JsonArray;

// One value of a JsonDocument, or Undefined (a missing member). It points
// into its document, which must outlive it and stay where it is.
class JsonValue
{
public:
    JsonValue() = default; // Undefined
    JsonValue(const JsonTape *tape, JsonTape::Index index) : m_tape(tape), m_index(index) {}

    bool isUndefined() const { return m_tape == nullptr; }
    bool isObject() const { return is(JsonKind::Object); }
    bool isArray() const { return is(JsonKind::Array); }
    bool isBool() const { return is(JsonKind::True) || is(JsonKind::False); }
    // True or false for a JSON true or false, else defaultValue.
    bool toBool(bool defaultValue = false) const
    {
        return isBool() ? is(JsonKind::True) : defaultValue;
    }
    // A number that is a whole int, else defaultValue (as QJsonValue::toInt).
    int toInt(int defaultValue = 0) const;

    // An object's member; Undefined when missing or when this is no object.
    JsonValue value(QStringView key) const;
    bool contains(QStringView key) const { return !value(key).isUndefined(); }
    // An array's elements; empty when this is no array.
    JsonArray toArray() const;

    // A string's characters as they stand in the document, when they need
    // no decoding (no escapes): a key to what was read before, with no copy.
    std::optional<QStringView> plainString() const
    {
        return is(JsonKind::String) ? m_tape->plainString(m_index) : std::nullopt;
    }

    // A string with its escapes resolved, another value as its JSON text
    // (null gives "null"), Undefined the empty text.
    QString toText() const;

private:
    bool is(JsonKind kind) const { return m_tape && m_tape->kind(m_index) == kind; }

    const JsonTape *m_tape = nullptr;
    JsonTape::Index m_index = 0;
};

// The elements of an array, in order.
class JsonArray
{
public:
    class const_iterator
    {
    public:
        const_iterator(const JsonTape *tape, JsonTape::Index index) : m_tape(tape), m_index(index)
        {}
        JsonValue operator*() const { return JsonValue(m_tape, m_index); }
        const_iterator &operator++()
        {
            m_index = m_tape->next(m_index);
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const JsonTape *m_tape;
        JsonTape::Index m_index;
    };

    JsonArray() = default; // empty
    JsonArray(const JsonTape *tape, JsonTape::Index index) : m_tape(tape), m_index(index) {}

    qsizetype size() const { return m_tape ? qsizetype(m_tape->count(m_index)) : 0; }
    bool isEmpty() const { return size() == 0; }
    const_iterator begin() const
    {
        return m_tape ? const_iterator(m_tape, m_index + 1) : const_iterator(nullptr, 0);
    }
    const_iterator end() const
    {
        return m_tape ? const_iterator(m_tape, m_tape->next(m_index)) : const_iterator(nullptr, 0);
    }

private:
    const JsonTape *m_tape = nullptr;
    JsonTape::Index m_index = 0;
};

class JsonDocument
{
public:
    // Parses text, read as readAs; nullopt (and a reason in error) when it
    // is not JSON. A string reads in the JSON form of the text, a \u escape
    // of a character outside ASCII included (see escapesInTextForm), so the
    // UTF-8 repair gives back exactly what the file names.
    static std::optional<JsonDocument> parse(const QString &text, const TextForm &readAs,
                                             QString *error = nullptr);
    // A document already held as JSON values (what a running OBS Studio
    // answered): its strings read as they are, as from a UTF-8 text.
    static JsonDocument of(const QJsonObject &root);

    JsonValue root() const { return JsonValue(&m_tape, 0); }

private:
    explicit JsonDocument(JsonTape tape) : m_tape(std::move(tape)) {}
    JsonTape m_tape;
};

namespace json {

// The value at path below start; Undefined when a step is missing or an
// index lies past the end. An empty path gives start itself.
JsonValue lookup(const JsonValue &start, QStringView path);

// The member as text: a string with its escapes resolved, another value as
// its JSON text (null gives "null"), a missing member the empty text.
QString readText(const JsonValue &start, QStringView path);

// The member as an array; nullopt when missing or of another kind.
std::optional<JsonArray> readArray(const JsonValue &start, QStringView path);

} // namespace json

} // namespace tessary
