// The compact JSON reader against Qt's reader, which it replaced: the same
// documents accepted and refused (with Qt's reason), the same values read,
// in each form a held text comes in. Then the lookups the analysis makes.
#include "analysis/HeldText.h"
#include "analysis/JsonDocument.h"
#include "core/JsonEscapes.h"
#include "support/TestCodePages.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace tessary;

namespace {

// What Qt's reader makes of text held in form; nullopt and its reason when
// it refuses it.
std::optional<QJsonValue> qtReading(const QString &text, const TextForm &form, QString *error)
{
    QJsonParseError parseError{};
    // The text goes through escapesInTextForm with the same form the tape is given, so both
    // readers start from the same document. fromJson takes UTF-8 bytes, and a lone surrogate has
    // no UTF-8 encoding: whatever toUtf8 puts in its place is what the tape has to read as well.
    const QJsonDocument doc =
        QJsonDocument::fromJson(escapesInTextForm(text, form).toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    // A document Qt accepts has an object or an array at its top, so what is not an object here is
    // an array.
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// value as text, each object's members in order of their names as read.
std::string canonical(const QJsonValue &value)
{
    // Built from the leaves up. For {"b":1,"a":[2]} the result is {["a"]:[[2],],["b"]:[1],}. The
    // comma after each part keeps an array holding 2, written [[2],], apart from the plain number
    // 2, written [2].
    std::vector<std::string> parts;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The name is passed on as a string value, so it comes out quoted and escaped. A colon or
        // comma inside a name can then not be taken for one added here.
        for (auto it = object.begin(); it != object.end(); ++it)
            parts.push_back(canonical(it.key()) + ":" + canonical(it.value()));
        std::sort(parts.begin(), parts.end());
    } else if (value.isArray()) {
        for (const QJsonValue element : value.toArray())
            parts.push_back(canonical(element));
    } else {
        // QJsonDocument holds an object or an array at its root, so a single value is wrapped in a
        // one-element array to be written out. Number format and string escapes are thus Qt's for
        // both sides of the comparison.
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    }
    std::string text = value.isObject() ? "{" : "[";
    for (const std::string &part : parts)
        text += part + ",";
    return text + (value.isObject() ? "}" : "]");
}

// Returns a description of where the compact reader disagrees with Qt's on
// text; empty when they agree.
std::string disagreement(const QString &text, const TextForm &form)
{
    // The checks run from coarse to fine: accepted or not, then the reason, then the values, then
    // the written text. The first difference is returned, because the later steps need a value
    // from both readers.
    QString qtError;
    QString tapeError;
    const std::optional<QJsonValue> expected = qtReading(text, form, &qtError);
    const std::optional<JsonTape> tape = JsonTape::parse(text, form, &tapeError);
    if (tape.has_value() != expected.has_value())
        return expected ? "refused what Qt reads"
                        : "read what Qt refuses (" + qtError.toStdString() + ")";
    // Both readers refused the text. There are no values to compare, but the reasons must match
    // letter for letter.
    if (!expected)
        return tapeError == qtError ? "" : "another reason: " + tapeError.toStdString();
    // Compared as canonical text: Qt's own comparison tells apart strings
    // that read alike, and orders members by names as the file spells them.
    const std::string read = canonical(tape->toJsonValue(0));
    if (read != canonical(*expected))
        return "other values: " + read + " where Qt reads " + canonical(*expected);
    // canonical sorts the members, so it cannot show a wrong order in what the tape writes itself.
    // This step can: for {"b":1,"a":2} Qt's compact text is {"a":2,"b":1}, and containerText must
    // give the same characters.
    const QJsonDocument whole = expected->isObject() ? QJsonDocument(expected->toObject())
                                                     : QJsonDocument(expected->toArray());
    if (tape->containerText(0) != QString::fromUtf8(whole.toJson(QJsonDocument::Compact)))
        return "another JSON text of the whole";
    return {};
}

// Shared by the second form below and by the corpus test, which hands it to
// HeldText::fromFileBytes.
const platform::CodePage kCp1252{1252};

// The forms a text is tried in: read as UTF-8, through Windows-1252, and
// through a double-byte code page, where \u escapes are spelled otherwise.
std::vector<TextForm> allForms()
{
    // The test with edited collections takes these in turn by round number, so a further form
    // leaves fewer rounds for each: 4,000 rounds over three forms give 1,333 or 1,334 apiece.
    return {TextForm(TextEncoding::Utf8), TextForm(TextEncoding::Ansi, kCp1252),
            TextForm(TextEncoding::Ansi, test::testCodePage(932))};
}

// Makes a string from raw UTF-16 units without checking them, so it can hold lone surrogates and
// control characters that a literal could not spell plainly. The length is passed along, and
// QString copies the units, so the result outlives the list.
QString units(std::initializer_list<char16_t> list)
{
    return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

} // namespace

TEST(JsonTape, AcceptsAndReadsWhatQtsReaderDoes)
{
    // The table holds no expected results: disagreement asks Qt about each text, so a new case is
    // just its text. Many come in pairs on both sides of a limit. In the nesting cases the outer
    // object counts as a level, so 1,023 arrays inside it reach 1,024 and one more goes past.
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, and 1e400 is
    // beyond the range of a double.
    const QString cases[] = {
        // Layout and the top level.
        "{}",
        " [ ] ",
        "\t{\r\n}\n",
        "[][]",
        "[",
        "]",
        "",
        "  ",
        "1",
        "\"a\"",
        "null",
        "{}x",
        units({0xFEFF, '[', ']'}),
        units({0xFEFF}),
        units({'[', ']', 0xFEFF}),
        units({' ', 0xFEFF, '[', ']'}),
        units({0xA0, '[', ']'}),
        // Literals.
        "[null,true,false]",
        "[nul]",
        "[nulll]",
        "[True]",
        "[tru]",
        "[fals]",
        "{\"a\":null}",
        // Numbers as Qt scans and takes them.
        "[0,-0,1,-1,0.5,-0.0,1.0,10,123456789]",
        "[1.]",
        "[-.5]",
        "[.5]",
        "[1e5]",
        "[1E+]",
        "[1e400]",
        "[1e-400]",
        "[1e-320]",
        "[-]",
        "[00]",
        "[-01]",
        "[+1]",
        "[0e0]",
        "[1.e5]",
        "[0.]",
        "[-.]",
        "[2.0000000000000001]",
        "[9007199254740993]",
        "[1,2",
        "[1 2]",
        "[123456789012345678901234567890]",
        "[0.1234567890123456789012]",
        "[1x]",
        "[nan]",
        "[inf]",
        "[-inf]",
        "[1.5e3,2E-2,3e+1]",
        // Strings and escapes.
        R"(["", "a", "a\"b", "\\", "\/", "\b\f\n\r\t"])",
        R"(["\x", "\'", "\ "])",
        R"(["\u0041", "\u00e4", "\u00E4\u00fc", "\u00e4\u0041\u00e4", "\u20ac"])",
        R"(["\ud83d\ude00", "\ud800", "\udc00\ud800", "\ud800x", "\u00e4\ud800"])",
        R"(["\u00g4"])",
        R"(["\u00"])",
        R"(["\u"])",
        R"(["\)",
        R"(["a)",
        R"(["a\"])",
        units({'[', '"', 0x01, 0x1F, 0x7F, '\t', '"', ']'}),
        units({'[', '"', 0xE4, 0x20AC, 0xD83D, 0xDE00, '"', ']'}),
        units({'[', '"', 0xD800, '"', ']'}),
        units({'[', '"', 0xDC00, 0xD800, 'a', '"', ']'}),
        units({'[', '"', '\\', 0xD800, '"', ']'}),
        units({'[', '"', '\\', 0xDC00, '"', ']'}),
        units({'[', '"', '\\', 0xD83D, 0xDE00, '"', ']'}),
        units({'[', '"', '\\', 0xE4, '"', ']'}),
        units({'[', 0xD800, ']'}),
        // A mark at a string's start: dropped from a value without escapes.
        units({'[', '"', 0xFEFF, 'a', '"', ',', '"', 0xFEFF, 0xFEFF, '"', ',', '"', 'a', 0xFEFF,
               '"', ']'}),
        units({'[', '"', 0xFEFF, 'a', '\\', 'n', '"', ',', '"', 0xFEFF, 0xD800, '"', ']'}),
        units({'[', '"', 0xFEFF, '\\', 'u', '0', '0', 'e', '4', '"', ']'}),
        units({'{', '"', 0xFEFF, 'a', '"', ':', '"', 0xFEFF, '"', '}'}),
        // Objects, members and their names.
        R"({"a":1,"a":2})",
        R"({"b":1,"a":2,"b":3})",
        R"({"n\u0061me":1,"name":2})",
        R"({"\u00e4":1})",
        R"({"a" 1})",
        R"({"a"})",
        R"({"a":})",
        R"({1:2})",
        R"({,})",
        R"({"a":1,})",
        R"({"a":1 "b":2})",
        R"(["a":1])",
        R"([1,])",
        R"([,1])",
        R"([1,,2])",
        R"({"a":[1,{"b":[]}],"c":{}})",
        R"({"a":1}})",
        R"({"a":{"b":1})",
        // Nesting: Qt's reader stops after 1,024 levels.
        QString(1024, '[') + QString(1024, ']'),
        QString(1025, '[') + QString(1025, ']'),
        "{\"a\":" + QString(1023, '[') + QString(1023, ']') + "}",
        "{\"a\":" + QString(1024, '[') + QString(1024, ']') + "}",
    };
    for (const TextForm &form : allForms()) {
        for (const QString &text : cases) {
            const std::string wrong = disagreement(text, form);
            // EXPECT lets the loops go on, so one run reports every case that differs. The text is
            // cut to 80 characters because the nesting cases run to more than 2,000.
            EXPECT_TRUE(wrong.empty())
                << wrong << " in " << text.left(80).toStdString() << " read as "
                << int(form.encoding) << "/" << form.codePage.number;
        }
    }
}

TEST(JsonTape, AgreesWithQtOnEveryCorpusFile)
{
    int files = 0;
    for (const char *folder : {"fuzz-corpus", "bad-collections", "references"}) {
        // Takes the files directly in each folder, since no flag asks for subfolders. A folder
        // that does not exist simply yields no files, which is why they are counted.
        QDirIterator it(QStringLiteral(TESSARY_TEST_DATA_DIR "/") + folder, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            // The code page is named here, not left out as in other tests. The form found for the
            // bytes then goes to both readers along with the text.
            const HeldText held = HeldText::fromFileBytes(test::readAll(path), kCp1252);
            const std::string wrong = disagreement(held.text(), held.form());
            EXPECT_TRUE(wrong.empty()) << wrong << " in " << path.toStdString();
            ++files;
        }
    }
    // Fails when the corpus has moved or is mostly absent, where the loop above would pass without
    // comparing much.
    EXPECT_GT(files, 30);
}

// Small edits of a collection, the kind a damaged or hand-edited file has:
// each one accepted or refused as Qt's reader does, with the same values.
TEST(JsonTape, AgreesWithQtOnEditedCollections)
{
    const QString seed = QString::fromUtf8(
        R"({"name":"Sh\u00f6w \"1\"","sources":[{"id":"image_source","name":"B\u00e4r )"
        "\xC3\xA4\xF0\x9F\x98\x80"
        R"(","settings":{"file":"C:/a\\b.png","n":-1.5e3,"z":0,"on":true,"off":false,"x":null},)"
        R"("filters":[]}],"transitions":[{"id":"obs_stinger_transition","settings":{"path":"\ud83d\ude00\/x"}}]})");
    // Mostly characters that mean something in JSON: punctuation, white space, digits, and letters
    // used in literals and escapes. An edit then often gives a text that is nearly valid, where
    // two readers are likeliest to differ. The added units are two lone surrogates, a control
    // character and a byte order mark.
    const QString alphabet = QString::fromUtf8("\"\\u{}[],: \t\r\n0123456789.-+eEnultrfa\xC3\xA4") +
                             units({0xD800, 0xDC00, 0x01, 0xFEFF});
    // The seed is fixed, and the standard defines what mt19937 yields for it, so a failing round
    // comes back on the next run. Remainders are used below, as the results of the library's
    // distributions may differ between implementations.
    std::mt19937 random(34);
    const std::vector<TextForm> forms = allForms();
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        QString text = seed;
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, so an insertion can also append. A removal there
            // changes nothing. Adding 1 also keeps the divisor above zero.
            const qsizetype at = qsizetype(random() % std::uint32_t(text.size() + 1));
            // Drawn even when the edit turns out to be a removal, so each edit uses three random
            // numbers whatever its kind.
            const QChar c = alphabet[qsizetype(random() % std::uint32_t(alphabet.size()))];
            switch (random() % 3) {
            case 0:
                text.insert(at, c);
                break;
            case 1:
                text.remove(at, 1);
                break;
            default:
                text.replace(at, 1, c);
                break;
            }
        }
        const TextForm &form = forms[std::size_t(round) % forms.size()];
        const std::string wrong = disagreement(text, form);
        // Stops at the first disagreement, unlike the table of cases above, and prints the whole
        // edited text so it can be added there.
        ASSERT_TRUE(wrong.empty())
            << wrong << " in " << text.toStdString() << " read as " << int(form.encoding);
        QString ignored;
        // Qt's reading is repeated just to count the refusals; its reason is not needed.
        refused += qtReading(text, form, &ignored) ? 0 : 1;
    }
    // Both kinds were tried.
    EXPECT_GT(refused, 500);
    // With fewer than 3,500 of 4,000 refused, at least 501 texts were accepted and had their
    // values compared. A change to the seed, the alphabet or the number of edits can shift this
    // balance.
    EXPECT_LT(refused, 3500);
}

TEST(JsonDocument, LooksUpAndReadsByPath)
{
    const QString text = QStringLiteral(
        R"({"name":"A","n\u0061me":"B","s":[{"v":"x"},{"v":"y"},3],"o":{"b":1,"a":[true,null]},)"
        R"("i":2,"f":2.0,"h":2.5,"big":3e9,"e":1e20,"neg":-0.0,"t":"2","nul":null,"yes":true,)"
        R"("d":[ [],[ [ 2 ] ] ],"k":[[],{},[[]]],"x":{"z":"\u00e4","y":1,"z":"\u00fc"}})");
    const std::optional<JsonDocument> doc = JsonDocument::parse(text, TextEncoding::Utf8);
    ASSERT_TRUE(doc);
    const JsonValue root = doc->root();
    struct Case
    {
        const char *path;
        const char *text;
    };
    // An empty text stands for nothing found: an index past the end, a member of a string, an
    // index into a string, or a missing name. A null that is present reads as "null". Containers
    // come back with their members in name order and the last of equal names kept, so x, which has
    // z twice, gives y and then the second z.
    const Case cases[] = {
        {"name", "B"}, // the last of two equal names, however spelled
        {"s[1].v", "y"},
        {"s[2]", "3"},
        {"s[3]", ""},
        {"s[0].v.w", ""},
        {"o.a[1]", "null"},
        {"o", R"({"a":[true,null],"b":1})"},
        {"s[0]", R"({"v":"x"})"},
        {"o.a", "[true,null]"},
        {"i", "2"},
        {"h", "2.5"},
        {"e", "1e+20"},
        {"neg", "0"},
        {"nul", "null"},
        {"yes", "true"},
        {"missing", ""},
        {"name[0]", ""},
        {"o.b", "1"},
        {"d", "[[],[[2]]]"},
        {"d[1]", "[[2]]"},
        {"k", "[[],{},[[]]]"},
        {"x", R"({"y":1,"z":"ü"})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(json::readText(root, QString::fromUtf8(c.path)), QString::fromUtf8(c.text))
            << c.path;

    // The argument of toInt is the fallback, chosen to differ from the stored value so the two can
    // be told apart. A whole number written 2.0 counts as an int.
    EXPECT_EQ(json::lookup(root, u"i").toInt(0), 2);
    EXPECT_EQ(json::lookup(root, u"f").toInt(0), 2);
    // Three values that give the fallback: 2.5 is not whole, 3e9 is above the largest 32-bit int,
    // 2147483647, and "2" is a string, which is not converted.
    EXPECT_EQ(json::lookup(root, u"h").toInt(7), 7);
    EXPECT_EQ(json::lookup(root, u"big").toInt(7), 7);
    EXPECT_EQ(json::lookup(root, u"t").toInt(7), 7);
    EXPECT_TRUE(json::lookup(root, u"yes").toBool(false));
    // Null is no bool, so the fallback comes back. Here that is true, which a null read as false
    // would not give.
    EXPECT_TRUE(json::lookup(root, u"nul").toBool(true));
    EXPECT_TRUE(json::lookup(root, u"missing").isUndefined());
    // A member that holds null is there, unlike a missing one.
    EXPECT_FALSE(json::lookup(root, u"nul").isUndefined());
    EXPECT_TRUE(json::lookup(root, u"o").contains(u"b"));
    // A member name is matched as written: with a mark before it, no other.
    const QString marked = units({'{', '"', 0xFEFF, 'n', '"', ':', '1', '}'});
    const std::optional<JsonDocument> markedDoc = JsonDocument::parse(marked, TextEncoding::Utf8);
    ASSERT_TRUE(markedDoc);
    EXPECT_FALSE(markedDoc->root().contains(u"n"));
    EXPECT_TRUE(markedDoc->root().contains(units({0xFEFF, 'n'})));
    // An array has no members of its own, even though its first two elements have a v.
    EXPECT_FALSE(json::lookup(root, u"s").contains(u"v"));
    const std::optional<JsonArray> list = json::readArray(root, u"s");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3);
    EXPECT_FALSE(json::readArray(root, u"o"));
    QStringList values;
    // The third element is the number 3, which has no member v, so it adds an empty text and the
    // list keeps its length.
    for (const JsonValue element : *list)
        values << json::readText(element, u"v");
    EXPECT_EQ(values, QStringList({"x", "y", ""}));
}

TEST(JsonDocument, ReadsValuesHeldAsQtValuesAsTheyAre)
{
    // The value holds a real backslash followed by u00e4, a quote and a lone surrogate. It is
    // already decoded, so reading it must not take the backslash for the start of an escape.
    const QString odd = QStringLiteral("a\\u00e4\"b") + QChar(0xD800);
    const QJsonObject root{{"s", odd},
                           {"list", QJsonArray{1, 2.5, QJsonValue(qint64(1) << 40)}},
                           {"o", QJsonObject{{"b", true}, {"a", odd}}},
                           {"n", 2}};
    const JsonDocument doc = JsonDocument::of(root);
    EXPECT_EQ(json::readText(doc.root(), u"s"), odd);
    EXPECT_EQ(json::readText(doc.root(), u"list[1]"), QStringLiteral("2.5"));
    // 1 shifted left by 40 does not fit in 32 bits, and must come out with all its digits, not
    // rounded or with an exponent.
    EXPECT_EQ(json::readText(doc.root(), u"list[2]"), QStringLiteral("1099511627776"));
    // The expected text is taken from Qt, whose writer decides how the quote, the backslash and
    // the lone surrogate are spelled and puts a before b.
    EXPECT_EQ(json::readText(doc.root(), u"o"),
              QString::fromUtf8(
                  QJsonDocument(root.value("o").toObject()).toJson(QJsonDocument::Compact)));
    EXPECT_EQ(json::lookup(doc.root(), u"n").toInt(0), 2);
    EXPECT_EQ(json::readArray(doc.root(), u"list")->size(), 3);
}
