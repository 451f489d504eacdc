#include "analysis/JsonDocument.h"

#include "core/JsonEscapes.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace tessary {

std::optional<JsonDocument> JsonDocument::parse(const QString &text, const TextForm &readAs,
                                                QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(escapesInTextForm(text, readAs).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    if (doc.isObject())
        return JsonDocument(QJsonValue(doc.object()));
    return JsonDocument(QJsonValue(doc.array()));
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
        if (index > (qsizetype(1) << 40))
            return std::nullopt;
        any = true;
    }
    if (!any || i >= path.size() || path[i] != u']')
        return std::nullopt;
    pos = i + 1;
    return index;
}

QString numberText(double d)
{
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
}

} // namespace

QJsonValue lookup(const QJsonValue &start, QStringView path)
{
    QJsonValue current = start;
    qsizetype pos = 0;
    while (pos < path.size()) {
        if (path[pos] == u'[') {
            const std::optional<qsizetype> index = parseIndex(path, pos);
            if (!index || !current.isArray())
                return QJsonValue(QJsonValue::Undefined);
            const QJsonArray array = current.toArray();
            if (*index >= array.size())
                return QJsonValue(QJsonValue::Undefined);
            current = array.at(*index);
            continue;
        }
        if (path[pos] == u'.')
            ++pos;
        qsizetype end = pos;
        while (end < path.size() && path[end] != u'.' && path[end] != u'[')
            ++end;
        if (!current.isObject())
            return QJsonValue(QJsonValue::Undefined);
        const QJsonObject object = current.toObject();
        const auto it = object.constFind(path.mid(pos, end - pos));
        if (it == object.constEnd())
            return QJsonValue(QJsonValue::Undefined);
        current = it.value();
        pos = end;
    }
    return current;
}

QString readText(const QJsonValue &start, QStringView path)
{
    const QJsonValue value = lookup(start, path);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<QJsonArray> readArray(const QJsonValue &start, QStringView path)
{
    const QJsonValue value = lookup(start, path);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

} // namespace json

} // namespace tessary
