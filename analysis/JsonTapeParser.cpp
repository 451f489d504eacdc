// The parser behind JsonTape::parse. It reads the held text itself, in
// UTF-16, and keeps every rule of Qt's reader, which sees that text in
// UTF-8: an unpaired surrogate there is a '?', so it stands in a string and
// may even be escaped; a character outside ASCII after a backslash is
// several bytes there, and the byte after the first is no character.
#include "analysis/JsonTape.h"
#include "core/JsonEscapes.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary {

namespace {

constexpr int kNestingLimit = 1024;

bool isSurrogate(char16_t c)
{
    return (c & 0xF800) == 0xD800;
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The first quote, backslash or surrogate at or after p; end when none.
const char16_t *stringStop(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                         _mm_cmpeq_epi16(_mm_and_si128(v, surrogateBits), surrogate));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != u'"' && *p != u'\\' && !isSurrogate(*p))
        ++p;
    return p;
}

// Whether Qt's reader takes the number text it scanned: it tries an integer
// when the text has no exponent and no fraction but zeros, then a double.
// A short plain decimal needs no asking.
bool numberIsTaken(const char16_t *start, const char16_t *end, bool isInt)
{
    const qsizetype n = end - start;
    const char16_t *p = start;
    if (p < end && *p == u'-')
        ++p;
    const char16_t *digits = p;
    while (p < end && isDigit(*p))
        ++p;
    bool plain = p > digits;
    if (plain && p < end && *p == u'.') {
        const char16_t *fraction = ++p;
        while (p < end && isDigit(*p))
            ++p;
        plain = p > fraction;
    }
    if (plain && p == end && n <= 24)
        return true;
    QByteArray text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = char(start[i]);
    bool ok = false;
    if (isInt) {
        text.toLongLong(&ok);
        if (ok)
            return true;
    }
    text.toDouble(&ok);
    return ok;
}

} // namespace

class JsonTape::Parser
{
public:
    Parser(JsonTape &tape, const char16_t *begin, const char16_t *end)
        : m_tape(tape), m_begin(begin), m_p(begin), m_end(end)
    {}

    bool run()
    {
        // Qt's reader skips a byte-order mark before anything else.
        if (m_end - m_p >= 2 && *m_p == 0xFEFF)
            ++m_p;
        skipSpace();
        if (m_p == m_end || (*m_p != u'{' && *m_p != u'['))
            return false;
        if (!values())
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    struct Open
    {
        Index entry;
        std::uint64_t count;
        bool object;
    };

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == u' ' || *m_p == u'\n' || *m_p == u'\r' || *m_p == u'\t'))
            ++m_p;
    }

    std::uint32_t offset(const char16_t *p) const { return std::uint32_t(p - m_begin); }

    Index add(JsonKind kind, std::uint32_t a = 0, std::uint16_t flags = 0)
    {
        return m_tape.append(kind, a, flags);
    }

    // A string at the opening quote, as one entry.
    bool string()
    {
        const char16_t *start = ++m_p;
        std::uint16_t flags = 0;
        for (;;) {
            m_p = stringStop(m_p, m_end);
            if (m_p == m_end)
                return false;
            const char16_t c = *m_p;
            if (c == u'"')
                break;
            flags = kFlag;
            if (c != u'\\') {
                ++m_p; // a surrogate: read with its partner, or as '?'
                continue;
            }
            if (++m_p == m_end)
                return false;
            const char16_t escaped = *m_p;
            if (escaped == u'u') {
                if (m_end - m_p < 5 || !isHexDigit(m_p[1]) || !isHexDigit(m_p[2]) ||
                    !isHexDigit(m_p[3]) || !isHexDigit(m_p[4]))
                    return false;
                m_p += 5;
            } else if (escaped < 0x80) {
                ++m_p;
            } else if (!isSurrogate(escaped)) {
                return false;
            } else {
                // A lone surrogate is an escaped '?'; a pair is no character Qt escapes.
                if (escaped < 0xDC00 && m_end - m_p > 1 && m_p[1] >= 0xDC00 && m_p[1] <= 0xDFFF)
                    return false;
                ++m_p;
            }
        }
        const std::uint64_t length = std::uint64_t(m_p - start);
        const Index at = add(JsonKind::String, offset(start), flags);
        m_tape.setField(at, length);
        ++m_p;
        return true;
    }

    bool literal(JsonKind kind, std::u16string_view word)
    {
        if (std::size_t(m_end - m_p) < word.size() || std::u16string_view(m_p, word.size()) != word)
            return false;
        add(kind, offset(m_p));
        m_p += word.size();
        return true;
    }

    // Scans as Qt's reader does, then asks whether the number is one.
    bool number()
    {
        const char16_t *start = m_p;
        bool isInt = true;
        if (m_p < m_end && *m_p == u'-')
            ++m_p;
        if (m_p < m_end && *m_p == u'0') {
            ++m_p;
        } else {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && *m_p == u'.') {
            ++m_p;
            while (m_p < m_end && isDigit(*m_p)) {
                isInt = isInt && *m_p == u'0';
                ++m_p;
            }
        }
        if (m_p < m_end && (*m_p == u'e' || *m_p == u'E')) {
            isInt = false;
            ++m_p;
            if (m_p < m_end && (*m_p == u'-' || *m_p == u'+'))
                ++m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p == m_end || m_p == start || !numberIsTaken(start, m_p, isInt))
            return false;
        const Index at = add(JsonKind::Number, offset(start));
        m_tape.setField(at, std::uint64_t(m_p - start));
        return true;
    }

    // A scalar value at m_p, as one entry.
    bool scalar()
    {
        switch (*m_p) {
        case u'"':
            return string();
        case u'n':
            return literal(JsonKind::Null, u"null");
        case u't':
            return literal(JsonKind::True, u"true");
        case u'f':
            return literal(JsonKind::False, u"false");
        case u',':
        case u']':
        case u'}':
            return false;
        default:
            return number();
        }
    }

    // The outermost array or object at m_p and everything inside it.
    bool values()
    {
        enum class Step
        {
            Opened,  // just inside an array or object
            Element, // at an element, or a member's key
            After,   // after an element or member
        };
        std::vector<Open> open;
        open.reserve(64);
        const auto enter = [&](bool object) {
            if (int(open.size()) == kNestingLimit)
                return false;
            open.push_back({add(object ? JsonKind::Object : JsonKind::Array), 0, object});
            ++m_p;
            return true;
        };
        const auto closing = [&] { return open.back().object ? u'}' : u']'; };
        // Ends the innermost container at m_p; false when it was the outermost.
        const auto leave = [&] {
            ++m_p;
            const Open done = open.back();
            open.pop_back();
            m_tape.setA(done.entry, m_tape.m_size);
            m_tape.setField(done.entry, done.count);
            return !open.empty();
        };

        if (!enter(*m_p == u'{'))
            return false;
        Step step = Step::Opened;
        for (;;) {
            skipSpace();
            if (m_p == m_end)
                return false;
            switch (step) {
            case Step::Opened:
                if (*m_p == closing()) {
                    if (!leave())
                        return true;
                    step = Step::After;
                } else {
                    step = Step::Element;
                }
                break;
            case Step::Element: {
                Open &top = open.back();
                ++top.count;
                if (top.object) {
                    if (*m_p != u'"' || !string())
                        return false;
                    skipSpace();
                    if (m_p == m_end || *m_p != u':')
                        return false;
                    ++m_p;
                    skipSpace();
                    if (m_p == m_end)
                        return false;
                }
                if (*m_p == u'{' || *m_p == u'[') {
                    if (!enter(*m_p == u'{'))
                        return false;
                    step = Step::Opened;
                } else {
                    if (!scalar())
                        return false;
                    step = Step::After;
                }
                break;
            }
            case Step::After:
                if (*m_p == u',') {
                    ++m_p;
                    step = Step::Element;
                } else if (*m_p == closing()) {
                    if (!leave())
                        return true;
                } else {
                    return false;
                }
                break;
            }
        }
    }

    JsonTape &m_tape;
    const char16_t *m_begin;
    const char16_t *m_p;
    const char16_t *m_end;
};

std::optional<JsonTape> JsonTape::parse(const QString &text, const TextForm &readAs, QString *error)
{
    JsonTape tape;
    tape.m_text = text;
    tape.m_form = readAs;
    const auto *begin = reinterpret_cast<const char16_t *>(text.constData());
    bool parsed = false;
    if (std::uint64_t(text.size()) < std::numeric_limits<std::uint32_t>::max()) {
        Parser parser(tape, begin, begin + text.size());
        parsed = parser.run();
    }
    if (parsed)
        return tape;
    if (error) {
        // The reason in Qt's words, from Qt's reader on the same text.
        QJsonParseError parseError{};
        QJsonDocument::fromJson(escapesInTextForm(text, readAs).toUtf8(), &parseError);
        if (parseError.error == QJsonParseError::NoError)
            parseError.error = QJsonParseError::DocumentTooLarge;
        *error = parseError.errorString();
    }
    return std::nullopt;
}

} // namespace tessary
