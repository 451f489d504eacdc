#include "analysis/JsonTape.h"

#include "core/JsonEscapes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessary {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

bool isSurrogate(char16_t c)
{
    return (c & 0xF800) == 0xD800;
}

} // namespace

JsonTape::Index JsonTape::append(JsonKind kind, std::uint32_t a, std::uint16_t flags)
{
    if ((m_size & kBlockMask) == 0) {
        m_blocks.emplace_back();
        m_blocks.back().a.reserve(std::size_t(kBlockMask) + 1);
        m_blocks.back().b.reserve(std::size_t(kBlockMask) + 1);
    }
    m_blocks.back().a.push_back(a);
    m_blocks.back().b.push_back(std::uint16_t((unsigned(kind) << kKindShift) | flags));
    return m_size++;
}

std::uint64_t JsonTape::field(Index i) const
{
    const std::uint16_t value = b(i) & kFieldFull;
    if (value != kFieldFull)
        return value;
    return m_fullFields.at(i);
}

void JsonTape::setField(Index i, std::uint64_t value)
{
    std::uint16_t &bits = m_blocks[i >> kBlockShift].b[i & kBlockMask];
    bits = std::uint16_t(bits & ~kFieldFull);
    if (value < kFieldFull) {
        bits = std::uint16_t(bits | value);
        return;
    }
    bits = std::uint16_t(bits | kFieldFull);
    m_fullFields[i] = value;
}

std::uint32_t JsonTape::count(Index i) const
{
    return std::uint32_t(field(i));
}

QString JsonTape::string(Index i) const
{
    const QChar *s = m_text.constData() + a(i);
    const auto n = qsizetype(field(i));
    if (b(i) & kFlag)
        return decodeEscaped(s, n, StringUse::Value);
    // Qt's reader holds a string without escapes in UTF-8 and, reading it
    // as a value, drops a byte-order mark at its start.
    if (n > 0 && s[0] == QChar(kByteOrderMark))
        return QString(s + 1, n - 1);
    return QString(s, n);
}

std::optional<QStringView> JsonTape::plainString(Index i) const
{
    const QChar *s = m_text.constData() + a(i);
    const auto n = qsizetype(field(i));
    if ((b(i) & kFlag) || (n > 0 && s[0] == QChar(kByteOrderMark)))
        return std::nullopt;
    return QStringView(s, n);
}

bool JsonTape::stringEquals(Index i, QStringView text) const
{
    const QChar *s = m_text.constData() + a(i);
    const auto n = qsizetype(field(i));
    // A member's name is compared as it stands, mark and all.
    if (b(i) & kFlag)
        return decodeEscaped(s, n, StringUse::Name) == text;
    return QStringView(s, n) == text;
}

// A string's characters as Qt's reader gives them from the UTF-8 of the
// text, \u escapes outside ASCII first spelled as escapesInTextForm spells
// them.
QString JsonTape::decodeEscaped(const QChar *s, qsizetype n, StringUse use) const
{
    const QStringView text(s, n);
    const bool spellEscapes = m_form.encoding == TextEncoding::Ansi;
    // Whether Qt's reader saw an escape, once runs were spelled.
    bool escapeLeft = false;
    QString out;
    out.reserve(n);
    qsizetype k = 0;
    while (k < n) {
        const char16_t c = text[k].unicode();
        if (c != u'\\') {
            if (!isSurrogate(c)) {
                out += QChar(c);
            } else if (c < 0xDC00 && k + 1 < n && text[k + 1].unicode() >= 0xDC00 &&
                       text[k + 1].unicode() <= 0xDFFF) {
                out += text.mid(k, 2);
                ++k;
            } else {
                out += u'?'; // what UTF-8 makes of an unpaired surrogate
            }
            ++k;
            continue;
        }
        const char16_t escaped = text[k + 1].unicode();
        if (escaped == u'u') {
            int code = hexQuad(text, k + 2);
            if (spellEscapes && code >= 0x80) {
                std::u16string run;
                qsizetype j = k;
                while (code >= 0x80) {
                    run += char16_t(code);
                    j += 6;
                    code = j + 6 <= n && text[j] == u'\\' && text[j + 1] == u'u'
                               ? hexQuad(text, j + 2)
                               : -1;
                }
                if (const std::optional<QString> spelled =
                        escapedRunInTextForm(run, m_form.codePage)) {
                    out += *spelled;
                } else {
                    out += QStringView(run);
                    escapeLeft = true;
                }
                k = j;
                continue;
            }
            out += QChar(char16_t(code));
            escapeLeft = true;
            k += 6;
            continue;
        }
        escapeLeft = true;
        switch (escaped) {
        case u'b':
            out += QChar(u'\b');
            break;
        case u'f':
            out += QChar(u'\f');
            break;
        case u'n':
            out += QChar(u'\n');
            break;
        case u'r':
            out += QChar(u'\r');
            break;
        case u't':
            out += QChar(u'\t');
            break;
        default:
            // Any other character stands for itself; an unpaired surrogate was a '?'.
            out += isSurrogate(escaped) ? QChar(u'?') : QChar(escaped);
            break;
        }
        k += 2;
    }
    if (use == StringUse::Value && !escapeLeft && out.startsWith(QChar(kByteOrderMark)))
        out.remove(0, 1);
    return out;
}

QJsonValue JsonTape::number(Index i) const
{
    if (b(i) & kFlag)
        return m_numbers[a(i)];
    // Read as Qt reads it, an integer or a double, by Qt's reader itself.
    const QStringView text(m_text.constData() + a(i), qsizetype(field(i)));
    const QByteArray json = '[' + text.toLatin1() + ']';
    return QJsonDocument::fromJson(json).array().at(0);
}

namespace {

// The end of the array or object that starts at text[start]: past its
// closing bracket. The text there is known to be JSON.
qsizetype containerEnd(QStringView text, qsizetype start)
{
    int depth = 0;
    for (qsizetype k = start; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'"') {
            for (++k; text[k] != u'"'; ++k) {
                if (text[k] == u'\\')
                    ++k;
            }
        } else if (c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u']' || c == u'}') && --depth == 0) {
            return k + 1;
        }
    }
    return text.size();
}

} // namespace

QString JsonTape::containerText(Index i) const
{
    if (m_heldAsValues) {
        const QJsonValue value = toJsonValue(i);
        const QJsonDocument doc =
            value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    // Qt's reader and writer themselves on the container's own text, so
    // every rule of theirs holds. Its first value with a place in the text
    // lies behind opening brackets alone, one per container on the way.
    const Index end = next(i);
    Index first = i;
    while (first < end && kind(first) >= JsonKind::Array)
        ++first;
    if (first == end)
        return skeletonText(i);
    const QStringView all(m_text);
    qsizetype start = a(first);
    if (kind(first) == JsonKind::String)
        --start; // its opening quote
    for (Index opened = first - i; opened > 0; --start) {
        if (all[start - 1] == u'[' || all[start - 1] == u'{')
            --opened;
    }
    const QStringView span = all.mid(start, containerEnd(all, start) - start);
    const QJsonDocument doc =
        QJsonDocument::fromJson(escapesInTextForm(span.toString(), m_form).toUtf8());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

QString JsonTape::skeletonText(Index i) const
{
    if (kind(i) == JsonKind::Object)
        return QStringLiteral("{}"); // an object with members holds a name
    QString text(1, u'[');
    for (Index element = i + 1; element < next(i); element = next(element)) {
        if (element > i + 1)
            text += u',';
        text += skeletonText(element);
    }
    return text + u']';
}

QJsonValue JsonTape::toJsonValue(Index i) const
{
    switch (kind(i)) {
    case JsonKind::Null:
        return QJsonValue(QJsonValue::Null);
    case JsonKind::False:
        return false;
    case JsonKind::True:
        return true;
    case JsonKind::Number:
        return number(i);
    case JsonKind::String:
        return string(i);
    case JsonKind::Array: {
        QJsonArray array;
        for (Index at = i + 1; at < next(i); at = next(at))
            array.append(toJsonValue(at));
        return array;
    }
    case JsonKind::Object: {
        // As in Qt's reader, the last of two equal member names counts.
        QJsonObject object;
        for (Index at = i + 1; at < next(i); at = next(at + 1))
            object.insert(string(at), toJsonValue(at + 1));
        return object;
    }
    }
    return {};
}

namespace {

// Adds value's entries to tape through add, in document order.
template <typename AddString, typename AddOther, typename Close>
void walk(const QJsonValue &value, AddString &addString, AddOther &addOther, Close &close)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        const auto at = addOther(JsonKind::Object, value);
        for (auto it = object.begin(); it != object.end(); ++it) {
            addString(it.key());
            walk(it.value(), addString, addOther, close);
        }
        close(at, std::uint64_t(object.size()));
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        const auto at = addOther(JsonKind::Array, value);
        for (const QJsonValue element : array)
            walk(element, addString, addOther, close);
        close(at, std::uint64_t(array.size()));
        break;
    }
    case QJsonValue::String:
        addString(value.toString());
        break;
    case QJsonValue::Double:
        addOther(JsonKind::Number, value);
        break;
    case QJsonValue::Bool:
        addOther(value.toBool() ? JsonKind::True : JsonKind::False, value);
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        addOther(JsonKind::Null, value);
        break;
    }
}

} // namespace

JsonTape JsonTape::of(const QJsonValue &root)
{
    // The strings follow one another in the text, each read as it stands.
    JsonTape tape;
    tape.m_form = TextForm(TextEncoding::Utf8);
    tape.m_heldAsValues = true;
    const auto addString = [&tape](const QString &s) {
        const Index at = tape.append(JsonKind::String, std::uint32_t(tape.m_text.size()));
        tape.setField(at, std::uint64_t(s.size()));
        tape.m_text += s;
    };
    const auto addOther = [&tape](JsonKind kind, const QJsonValue &value) {
        if (kind != JsonKind::Number)
            return tape.append(kind, 0);
        tape.m_numbers.push_back(value);
        return tape.append(kind, std::uint32_t(tape.m_numbers.size() - 1), kFlag);
    };
    const auto close = [&tape](Index at, std::uint64_t count) {
        tape.setA(at, tape.m_size);
        tape.setField(at, count);
    };
    walk(root, addString, addOther, close);
    return tape;
}

} // namespace tessary
