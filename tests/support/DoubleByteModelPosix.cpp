// The model of the double-byte code pages of Windows for hosts without them.
#include "support/TestCodePages.h"

#include <array>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <vector>

namespace tessary::test {

namespace {

using platform::CodePage;

constexpr char16_t kNoCharacter = 0xFFFF;  // a non-character: never mapped
constexpr std::uint16_t kNoBytes = 0xFFFF; // no code page uses FF as a trail

// A range of the code page's pairs that Windows maps, in order, to
// consecutive private-use characters: its areas for user-defined characters.
struct PrivateArea
{
    // All bounds are inclusive. A secondFirstTrail of 0 means that the trails have no second part.
    std::uint8_t firstLead, lastLead;
    std::uint8_t firstTrail, lastTrail;             // within each lead, in two parts when
    std::uint8_t secondFirstTrail, secondLastTrail; // the trails have a gap
    // Given to the first trail of the first lead; the count then runs on through both parts and
    // from lead to lead. In 932, F0 40 is U+E000, F0 80 is U+E03F after 63 characters, and F1 40
    // is U+E0BC after 188.
    char16_t first;
};

struct SingleByte
{
    std::uint8_t byte;
    char16_t character;
};

// A character that two pairs decode to, and the pair Windows encodes it as.
struct PreferredPair
{
    char16_t character;
    std::uint16_t pair;
};

struct CodePageFacts
{
    unsigned number;
    const char *iconvName;
    // Inclusive; a page with a single range repeats it, which sets the same flags twice.
    std::uint8_t leadRanges[2][2];
    char16_t defaultCharacter; // what an undefined pair decodes to
    std::vector<SingleByte> singles;
    std::vector<PrivateArea> privateAreas;
    std::vector<PreferredPair> preferred = {};
};

// 936: the pairs GBK leaves undefined between its letters, which Windows
// maps to the private-use characters from U+E766 on, in the order of pairs.
std::vector<PrivateArea> gbkGaps()
{
    struct Gap
    {
        std::uint8_t lead, firstTrail, lastTrail;
    };
    static constexpr Gap gaps[] = {
        {0xA2, 0xAB, 0xB0}, {0xA2, 0xE3, 0xE4}, {0xA2, 0xEF, 0xF0}, {0xA2, 0xFD, 0xFE},
        {0xA4, 0xF4, 0xFE}, {0xA5, 0xF7, 0xFE}, {0xA6, 0xB9, 0xC0}, {0xA6, 0xD9, 0xDF},
        {0xA6, 0xEC, 0xED}, {0xA6, 0xF3, 0xF3}, {0xA6, 0xF6, 0xFE}, {0xA7, 0xC2, 0xD0},
        {0xA7, 0xF2, 0xFE}, {0xA8, 0x96, 0xA0}, {0xA8, 0xBC, 0xBC}, {0xA8, 0xBF, 0xBF},
        {0xA8, 0xC1, 0xC4}, {0xA8, 0xEA, 0xFE}, {0xA9, 0x58, 0x58}, {0xA9, 0x5B, 0x5B},
        {0xA9, 0x5D, 0x5F}, {0xA9, 0x89, 0x95}, {0xA9, 0x97, 0xA3}, {0xA9, 0xF0, 0xFE},
        {0xD7, 0xFA, 0xFE}, {0xFE, 0x50, 0x7E}, {0xFE, 0x80, 0xA0},
    };
    std::vector<PrivateArea> areas;
    // Follows on from the areas that factsOf() lists before these: the last of them starts at
    // U+E4C6 and takes 7 leads of 96 trails, 672 characters, and so ends at U+E765.
    char16_t next = 0xE766;
    for (const Gap &gap : gaps) {
        // The order of the table decides the characters: the six pairs A2 AB to A2 B0 take U+E766
        // to U+E76B, so A2 E3 is U+E76C. A gap added or moved shifts those after it.
        areas.push_back({gap.lead, gap.lead, gap.firstTrail, gap.lastTrail, 0, 0, next});
        next = static_cast<char16_t>(next + (gap.lastTrail - gap.firstTrail + 1));
    }
    return areas;
}

std::vector<PrivateArea> joined(std::vector<PrivateArea> a, const std::vector<PrivateArea> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An unlisted number would get the first entry, 932; modelOf() hands out only the four listed
// ones.
const CodePageFacts &factsOf(unsigned number)
{
    static const std::array<CodePageFacts, 4> facts = {{
        {932,
         "CP932",
         {{0x81, 0x9F}, {0xE0, 0xFC}},
         0x30FB,
         {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}},
         {{0xF0, 0xF9, 0x40, 0x7E, 0x80, 0xFC, 0xE000}}},
        {936,
         "CP936",
         {{0x81, 0xFE}, {0x81, 0xFE}},
         0x003F,
         {{0x80, 0x20AC}, {0xFF, 0xF8F5}},
         joined({{0xAA, 0xAF, 0xA1, 0xFE, 0, 0, 0xE000},
                 {0xF8, 0xFE, 0xA1, 0xFE, 0, 0, 0xE234},
                 {0xA1, 0xA7, 0x40, 0x7E, 0x80, 0xA0, 0xE4C6}},
                gbkGaps())},
        {949,
         "CP949",
         {{0x81, 0xFE}, {0x81, 0xFE}},
         0x003F,
         {{0x80, 0x0080}, {0xFF, 0xF8F7}},
         {{0xC9, 0xC9, 0xA1, 0xFE, 0, 0, 0xE000}, {0xFE, 0xFE, 0xA1, 0xFE, 0, 0, 0xE05E}}},
        {950,
         "CP950",
         {{0x81, 0xFE}, {0x81, 0xFE}},
         0x003F,
         {{0x80, 0x0080}, {0xFF, 0xF8F8}},
         {{0xFA, 0xFE, 0x40, 0x7E, 0xA1, 0xFE, 0xE000},
          {0x8E, 0xA0, 0x40, 0x7E, 0xA1, 0xFE, 0xE311},
          {0x81, 0x8D, 0x40, 0x7E, 0xA1, 0xFE, 0xEEB8}},
         {{0x2550, 0xF9F9}, {0x255E, 0xF9E9}, {0x2561, 0xF9EB}, {0x256A, 0xF9EA}}},
    }};
    for (const CodePageFacts &f : facts) {
        if (f.number == number)
            return f;
    }
    return facts[0];
}

// Both directions of one code page, built once and only read afterwards.
struct Tables
{
    std::array<bool, 256> lead{};
    std::array<char16_t, 256> single{};
    std::vector<char16_t> pairs = std::vector<char16_t>(0x10000, kNoCharacter);
    // Indexed by UTF-16 unit. A value up to FF is a single byte, a larger one a pair with the lead
    // in the high byte; no pair can be mistaken for a byte, as leads start at 81.
    std::vector<std::uint16_t> bytesOf = std::vector<std::uint16_t>(0x10000, kNoBytes);
    char16_t defaultCharacter = u'?';
};

struct IconvCloser
{
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openConverter(const char *to, const char *from)
{
    const iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1, not null. Turned into null here, it is not passed to
    // iconv_close, and convert() gives empty results.
    return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// The output of converting in whole, or empty when any of it fails.
std::string convert(void *cd, std::string in)
{
    if (!cd)
        return {};
    // Back to the initial state, so that a conversion that stopped halfway, such as a lead byte
    // alone, leaves nothing behind for the next.
    iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char *inPtr = in.data();
    char *outPtr = out;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof out;
    if (iconv(static_cast<iconv_t>(cd), &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) ||
        inLeft != 0)
        return {};
    return std::string(out, sizeof out - outLeft);
}

// The one UTF-16 unit that bytes decode to, or kNoCharacter.
char16_t decodedUnit(void *toUtf16, const std::string &bytes)
{
    const std::string out = convert(toUtf16, bytes);
    // Two bytes are one unit. A failed conversion gives none, and a result of two units gives
    // four; neither fits the tables.
    if (out.size() != 2)
        return kNoCharacter;
    return static_cast<char16_t>(static_cast<std::uint8_t>(out[0]) |
                                 static_cast<std::uint8_t>(out[1]) << 8);
}

void layPrivateAreas(const CodePageFacts &facts, Tables &t)
{
    for (const PrivateArea &area : facts.privateAreas) {
        char16_t next = area.first;
        for (unsigned lead = area.firstLead; lead <= area.lastLead; ++lead) {
            const auto lay = [&](unsigned firstTrail, unsigned lastTrail) {
                // A first trail of 0 marks the part as absent. Without that test the range 0 to 0
                // would lay one character on trail 0 and shift all that follow.
                for (unsigned trail = firstTrail; trail <= lastTrail && firstTrail != 0; ++trail) {
                    const unsigned pair = lead << 8 | trail;
                    t.pairs[pair] = next;
                    t.bytesOf[next] = static_cast<std::uint16_t>(pair);
                    ++next;
                }
            };
            lay(area.firstTrail, area.lastTrail);
            lay(area.secondFirstTrail, area.secondLastTrail);
        }
    }
}

// Fills the tables from iconv first, then lays the known differences over them. The later steps
// win, so their order matters: singles, private areas, preferred pairs.
Tables build(const CodePageFacts &facts)
{
    Tables t;
    t.defaultCharacter = facts.defaultCharacter;
    for (const auto &range : facts.leadRanges) {
        for (unsigned b = range[0]; b <= range[1]; ++b)
            t.lead[b] = true;
    }
    const Converter toUtf16 = openConverter("UTF-16LE", facts.iconvName);
    const Converter fromUtf16 = openConverter(facts.iconvName, "UTF-16LE");

    for (unsigned b = 0; b < 256; ++b) {
        // The lower half is ASCII whatever iconv makes of it, so 5C stays a backslash.
        t.single[b] = b < 0x80 ? static_cast<char16_t>(b)
                               : decodedUnit(toUtf16.get(), std::string(1, char(b)));
    }
    for (unsigned lead = 0x80; lead < 256; ++lead) {
        if (!t.lead[lead])
            continue;
        // Starts at 1 because decodeWith() does not take a zero byte as a trail.
        for (unsigned trail = 1; trail < 256; ++trail)
            t.pairs[lead << 8 | trail] =
                decodedUnit(toUtf16.get(), std::string{char(lead), char(trail)});
    }
    for (unsigned c = 0; c < 0x10000; ++c) {
        // Halves of surrogate pairs are no characters by themselves. They keep kNoBytes, so a
        // character beyond U+FFFF is encoded as two question marks.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string bytes =
            convert(fromUtf16.get(), std::string{char(c & 0xFF), char(c >> 8)});
        // One or two bytes are stored as a number, 82 A0 as 82A0; a failed or longer result leaves
        // kNoBytes.
        if (bytes.size() == 1)
            t.bytesOf[c] = static_cast<std::uint8_t>(bytes[0]);
        else if (bytes.size() == 2)
            t.bytesOf[c] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                                      static_cast<std::uint8_t>(bytes[1]));
    }
    for (const SingleByte &s : facts.singles) {
        t.single[s.byte] = s.character;
        t.bytesOf[s.character] = s.byte;
    }
    layPrivateAreas(facts, t);
    // Only the encoding changes; decoding keeps what the pairs table already holds. In 950, U+2550
    // is written as F9 F9.
    for (const PreferredPair &p : facts.preferred)
        t.bytesOf[p.character] = p.pair;
    return t;
}

std::u16string decodeWith(const Tables &t, std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        char16_t c = t.single[b];
        if (t.lead[b]) {
            // A lead at the end or before a zero byte stands alone: it becomes the default
            // character, and the zero byte is read next in its own right. In 932, 81 00 gives
            // U+30FB and U+0000.
            const bool hasTrail = i + 1 < bytes.size() && bytes[i + 1] != '\0';
            // The trail is consumed even when the pair is undefined, so two bytes then give one
            // default character.
            c = hasTrail ? t.pairs[b << 8 | static_cast<std::uint8_t>(bytes[++i])] : kNoCharacter;
        }
        out.push_back(c == kNoCharacter ? t.defaultCharacter : c);
    }
    return out;
}

std::string encodeWith(const Tables &t, std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char16_t c : text) {
        const std::uint16_t bytes = t.bytesOf[c];
        // The page's default character serves decoding only: 932 decodes an undefined pair to
        // U+30FB but writes a question mark for a character it lacks.
        if (bytes == kNoBytes) {
            out.push_back('?');
        } else if (bytes > 0xFF) {
            out.push_back(static_cast<char>(bytes >> 8));
            out.push_back(static_cast<char>(bytes & 0xFF));
        } else {
            out.push_back(static_cast<char>(bytes));
        }
    }
    return out;
}

class DoubleByteModel final : public platform::CodePageCodec
{
public:
    explicit DoubleByteModel(unsigned number) : m_tables(build(factsOf(number))) {}

    std::u16string decode(std::string_view bytes) const override
    {
        return decodeWith(m_tables, bytes);
    }
    std::string encode(std::u16string_view text) const override
    {
        return encodeWith(m_tables, text);
    }
    bool isSingleByte() const override { return false; }

private:
    Tables m_tables;
};

// Built on first use; only read afterwards.
template <unsigned Number> const DoubleByteModel *model()
{
    // One static for each code page, since building converts every UTF-16 unit but the surrogates
    // through iconv. The pointer stays valid until the statics are destroyed at exit; callers do
    // not own it.
    static const DoubleByteModel built(Number);
    return &built;
}

const DoubleByteModel *modelOf(unsigned number)
{
    switch (number) {
    case 932:
        return model<932>();
    case 936:
        return model<936>();
    case 949:
        return model<949>();
    case 950:
        return model<950>();
    default:
        return nullptr;
    }
}

} // namespace

// For a number other than the four modelled ones the result carries a null pointer in place of a
// model.
CodePage testCodePage(unsigned number)
{
    return CodePage{number, modelOf(number)};
}

} // namespace tessary::test
