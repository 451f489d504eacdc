// A parsed JSON document held compactly: one 6-byte entry per value, in
// document order, over the text it was parsed from. Strings and numbers
// point into that text and are decoded only when read, so a collection of
// ten megabytes costs about as much again, not the ten times of a tree of
// objects.
#pragma once

#include "core/TextEncoding.h"

#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tessary {

enum class JsonKind : std::uint8_t
{
    Null,
    False,
    True,
    Number,
    String,
    Array,
    Object,
};

class JsonTape
{
public:
    // Entries are numbered from 0, the root; an object's members come as a
    // key entry followed by the value's entries.
    using Index = std::uint32_t;

    // Parses text, read as readAs, accepting exactly the documents Qt's
    // reader accepts from escapesInTextForm(text, readAs) in UTF-8 and
    // reading the same values from them: any character may be escaped, raw
    // control characters stand in strings, nesting ends at 1,024 levels, an
    // unpaired surrogate reads as '?'. nullopt when it is not JSON, with Qt's
    // own reason in error.
    static std::optional<JsonTape> parse(const QString &text, const TextForm &readAs,
                                         QString *error = nullptr);
    // The values of a document already held as Qt JSON values (a running OBS
    // Studio's answer), its strings read exactly as they are.
    static JsonTape of(const QJsonValue &root);

    JsonKind kind(Index i) const { return JsonKind(b(i) >> kKindShift); }
    // The entry after i and everything inside it.
    Index next(Index i) const { return kind(i) >= JsonKind::Array ? a(i) : i + 1; }
    // The elements of an array or the members of an object.
    std::uint32_t count(Index i) const;

    // A string entry's characters, escapes resolved, as Qt's reader gives
    // them as a value (see decodeEscaped).
    QString string(Index i) const;
    // Whether a member name is text, as Qt's reader compares it.
    bool stringEquals(Index i, QStringView text) const;
    // A string entry's characters as they stand in the text, when reading
    // them takes no more than that; nullopt when escapes need resolving.
    std::optional<QStringView> plainString(Index i) const;
    // A number entry as Qt's reader holds it (an integer or a double).
    QJsonValue number(Index i) const;
    // An array's or object's compact JSON text, as Qt writes what its
    // reader read: where a path the analysis reads holds no string.
    QString containerText(Index i) const;
    // Any entry as a Qt JSON value, members of equal names merged.
    QJsonValue toJsonValue(Index i) const;

private:
    class Parser;

    // For each entry, a: a string's, number's or literal's offset in the text (for a
    // number of a document held as values, flagged, its place in m_numbers);
    // an array's or object's next(). b: the kind in the top three bits, then
    // the flag (a string that needs more than a copy to read), then a length
    // or count; a larger one leaves kFieldFull there and is kept in
    // m_fullFields. Six bytes an entry, a and b in separate runs.
    static constexpr int kKindShift = 13;
    static constexpr std::uint16_t kFlag = 1u << 12;
    static constexpr std::uint16_t kFieldFull = kFlag - 1;
    static constexpr int kBlockShift = 16;
    static constexpr Index kBlockMask = (Index(1) << kBlockShift) - 1;

    // Fixed-size blocks: the tape grows without copying what it holds.
    struct Block
    {
        std::vector<std::uint32_t> a;
        std::vector<std::uint16_t> b;
    };

    std::uint32_t a(Index i) const { return m_blocks[i >> kBlockShift].a[i & kBlockMask]; }
    std::uint16_t b(Index i) const { return m_blocks[i >> kBlockShift].b[i & kBlockMask]; }
    void setA(Index i, std::uint32_t value)
    {
        m_blocks[i >> kBlockShift].a[i & kBlockMask] = value;
    }
    Index append(JsonKind kind, std::uint32_t a, std::uint16_t flags = 0);
    std::uint64_t field(Index i) const;
    void setField(Index i, std::uint64_t value);
    // A member name compares as written; a value read as such loses a
    // byte-order mark at its start where Qt's reader held it in UTF-8.
    enum class StringUse
    {
        Name,
        Value,
    };
    QString decodeEscaped(const QChar *s, qsizetype n, StringUse use) const;
    // A container holding nothing but arrays and empty objects, written out.
    QString skeletonText(Index i) const;

    QString m_text; // the JSON text; for a document held as values, its strings
    TextForm m_form;
    bool m_heldAsValues = false;
    std::vector<Block> m_blocks;
    Index m_size = 0;
    std::map<Index, std::uint64_t> m_fullFields;
    std::vector<QJsonValue> m_numbers;
};

} // namespace tessary
