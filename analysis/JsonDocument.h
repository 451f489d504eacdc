// Reading the collection's JSON by path: a dot steps into a member, [i]
// selects element i of an array (from 0), e.g. "settings.playlist[3].value".
// Member names match exactly.
#pragma once

#include "core/TextEncoding.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace tessary {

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
    static JsonDocument of(QJsonObject root) { return JsonDocument(QJsonValue(std::move(root))); }

    const QJsonValue &root() const { return m_root; }

private:
    explicit JsonDocument(QJsonValue root) : m_root(std::move(root)) {}
    QJsonValue m_root;
};

namespace json {

// The value at path below start; Undefined when a step is missing or an
// index lies past the end. An empty path gives start itself.
QJsonValue lookup(const QJsonValue &start, QStringView path);

// The member as text: a string with its escapes resolved, another value as
// its JSON text (null gives "null"), a missing member the empty text.
QString readText(const QJsonValue &start, QStringView path);

// The member as an array; nullopt when missing or of another kind.
std::optional<QJsonArray> readArray(const QJsonValue &start, QStringView path);

} // namespace json

} // namespace tessary
