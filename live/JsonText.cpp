/*
 * Turns Qt JSON values into compact text by appending to a string the caller owns. appendValue
 * picks the form by type and appendObject handles the members; the two call each other, so nesting
 * goes as deep as the value does. Text already in the string stays, and separators are written
 * only between elements, so {"a":[1,null]} comes out without spaces.
 */
#include "live/JsonText.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

namespace tessary::jsontext {

namespace {

void appendNumber(QString &out, const QJsonValue &value)
{
    // A whole number exactly, however large; other numbers in their
    // shortest exact form. JSON has no infinity or NaN.
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    // toInteger hands back the default for anything that isn't a whole number in range: 3.0 gives
    // 3 and is written "3", while 2.5 gives notWhole and is written from d. The smallest qint64
    // equals the marker, so it takes the double path too.
    const qint64 whole = value.toInteger(notWhole);
    const double d = value.toDouble();
    if (whole != notWhole)
        out += QString::number(whole);
    else if (!std::isfinite(d))
        out += QLatin1String("null");
    else
        out += QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void appendObject(QString &out, const QJsonObject &object)
{
    out += u'{';
    bool first = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!first)
            out += u',';
        first = false;
        appendJsonStringLiteral(out, it.key());
        out += u':';
        appendValue(out, it.value());
    }
    out += u'}';
}

void appendValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    // Undefined has no JSON form, so it is written as null to keep the text valid.
    case QJsonValue::Undefined:
        out += QLatin1String("null");
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    case QJsonValue::Double:
        appendNumber(out, value);
        break;
    case QJsonValue::String:
        appendJsonStringLiteral(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += u'[';
        bool first = true;
        for (const QJsonValue &element : value.toArray()) {
            if (!first)
                out += u',';
            first = false;
            appendValue(out, element);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object:
        appendObject(out, value.toObject());
        break;
    }
}

} // namespace tessary::jsontext
