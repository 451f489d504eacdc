/*
 * Tests a rewriter that changes string values inside JSON text and leaves the spacing, the
 * spelling of numbers and the member names as they stood. contains and replace look for whole
 * values once their escapes are resolved; topLevelValue and setTopLevelValue reach a member of the
 * root object only. The complete text is compared in each test, because an unwanted change
 * elsewhere would show up only there.
 */
#include "analysis/JsonStringRewriter.h"

#include <gtest/gtest.h>

using namespace tessary;

namespace {

// A text that holds real characters: escapes resolve to them.
const TextForm kRealLetters(TextEncoding::Utf8);

} // namespace

TEST(JsonStringRewriter, ReplacesWholeValuesWithEscapesResolvedAndKeepsEveryOtherByte)
{
    const QString text =
        QStringLiteral("{ \"C:/a\" : \"C:/a\",\r\n  \"x\":[\"C:\\/a\", \"C:/a/b\", \"C:/\\u0061\"],"
                       "\"y\":\"C:\\\\a\", \"n\": 1.50e1 }");
    JsonStringRewriter rewriter(text, kRealLetters);
    EXPECT_TRUE(rewriter.contains(QStringLiteral("C:/a")));
    // The doubled backslash in the JSON text is a single one in the value.
    EXPECT_TRUE(rewriter.contains(QStringLiteral("C:\\a")));
    EXPECT_FALSE(rewriter.contains(QStringLiteral("x"))); // a member name
    // The new value holds a quote, a backslash and a line feed, which must be escaped on writing
    // or the text would no longer parse.
    EXPECT_EQ(rewriter.replace(QStringLiteral("C:/a"), QStringLiteral("D:/\"q\"\\\n")), 3);
    // A second search finds nothing, so the rewriter has to look at its changed text and not at
    // the one it was built from.
    EXPECT_EQ(rewriter.replace(QStringLiteral("C:/a"), QStringLiteral("E:/")), 0);
    EXPECT_TRUE(rewriter.contains(QStringLiteral("D:/\"q\"\\\n")));
    EXPECT_EQ(
        rewriter.text(),
        QStringLiteral("{ \"C:/a\" : \"D:/\\\"q\\\"\\\\\\n\",\r\n  \"x\":[\"D:/\\\"q\\\"\\\\\\n\", "
                       "\"C:/a/b\", \"D:/\\\"q\\\"\\\\\\n\"],\"y\":\"C:\\\\a\", \"n\": 1.50e1 }"));
}

TEST(JsonStringRewriter, UnchangedTextComesBackAsItWas)
{
    const QString text = QStringLiteral("{\"a\": \"\\u00e4\\\"\", \"b\": [\"x\", \"\\\\\"]} ");
    EXPECT_EQ(JsonStringRewriter(text, kRealLetters).text(), text);
    EXPECT_EQ(jsonStringLiteral(QStringLiteral("\u00e4\x01\t/")),
              QStringLiteral("\"\u00e4\\u0001\\t/\""));
}

TEST(JsonStringRewriter, FindsAndReplacesOnlyWhatAParserReadsAsThatValue)
{
    struct Case
    {
        const char *what;
        QString text;
        QString value;     // looked for, then replaced by "new"
        int replaced;      // how many literals change
        QString afterward; // the text afterwards
    };
    const QString bear = QStringLiteral("B\u00e4r");
    const Case cases[] = {
        {"an escaped surrogate pair is one character", R"({"a": "\ud83c\udfac x"})",
         QString::fromUtf8("\U0001F3AC x"), 1, R"({"a": "new"})"},
        {"escapes in either case of hex digit", R"(["B\u00e4r", "B\u00E4r", "Bär"])", bear, 3,
         R"(["new", "new", "new"])"},
        {"a short \\u escape is no value", R"(["\u00e", "\u00e4"])", QStringLiteral("\u000e"), 0,
         R"(["\u00e", "\u00e4"])"},
        {"a \\u escape with a letter that is no hex digit", R"(["\u00g4", "x"])",
         QString(QChar(0)) + QStringLiteral("g4"), 0, R"(["\u00g4", "x"])"},
        {"an unknown escape is no value", R"(["\x41", "A"])", QStringLiteral("x41"), 0,
         R"(["\x41", "A"])"},
        {"a new value that stands there already", R"(["C:\/a", "new"])", QStringLiteral("C:/a"), 1,
         R"(["new", "new"])"},
        {"values that contain the searched text stay", R"(["C:/a/b", "xC:/a", "C:/a"])",
         QStringLiteral("C:/a"), 1, R"(["C:/a/b", "xC:/a", "new"])"},
        {"member names equal to a value stay", R"({"C:/a": "C:/a", "b": {"C:/a" : 1}})",
         QStringLiteral("C:/a"), 1, R"({"C:/a": "new", "b": {"C:/a" : 1}})"},
        {"an escaped backslash before the closing quote", R"(["C:\\", "C:"])",
         QStringLiteral("C:\\"), 1, R"(["new", "C:"])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JsonStringRewriter rewriter(c.text, kRealLetters);
        // Has to be asked before replace, which removes the value. The two must agree on what is
        // found.
        EXPECT_EQ(rewriter.contains(c.value), c.replaced > 0);
        // Counts the literals changed by this call, so a "new" that stood there before is left
        // out.
        EXPECT_EQ(rewriter.replace(c.value, QStringLiteral("new")), c.replaced);
        EXPECT_EQ(rewriter.text(), c.afterward);
    }

    // A value replaced by itself changes nothing, not even its spelling.
    const QString escaped = QStringLiteral(R"(["C:\/a"])");
    JsonStringRewriter same(escaped, kRealLetters);
    // Writing the value anew would turn the escaped slash into a plain one, so an equal value has
    // to be left alone.
    EXPECT_EQ(same.replace(QStringLiteral("C:/a"), QStringLiteral("C:/a")), 0);
    EXPECT_EQ(same.text(), escaped);
}

TEST(JsonStringRewriter, AddressesTheRootObjectsMemberAlone)
{
    struct Case
    {
        const char *what;
        QString text;
        // No value stands for a member that is missing or is not a string, which keeps it apart
        // from an empty string.
        std::optional<QString> name; // the root object's "name"
        QString renamed;             // the text after setting it to "New"
    };
    // Where the name stands twice, reading gives the last, "B", but setting changes both, so the
    // result does not depend on which one a parser takes. A member name spelled with an escape is
    // matched by its meaning and keeps its spelling.
    const Case cases[] = {
        {"nested members of that name stay",
         R"({"name": "Show", "sources": [{"name": "Show", "settings": {"name": "Show"}}]})",
         QStringLiteral("Show"),
         R"({"name": "New", "sources": [{"name": "Show", "settings": {"name": "Show"}}]})"},
        {"spaces and line breaks around the colon", "{ \"name\" :\r\n \"Show\" }",
         QStringLiteral("Show"), "{ \"name\" :\r\n \"New\" }"},
        {"escapes in the member name and in the value", R"({"n\u0061me": "Sh\u006fw"})",
         QStringLiteral("Show"), R"({"n\u0061me": "New"})"},
        {"a name standing twice: a parser reads the last", R"({"name": "A", "x": 1, "name": "B"})",
         QStringLiteral("B"), R"({"name": "New", "x": 1, "name": "New"})"},
        {"only nested", R"({"a": {"name": "Show"}, "b": "Show"})", std::nullopt, ""},
        {"not a string", R"({"name": 5, "b": "Show"})", std::nullopt, ""},
        {"an object as the value", R"({"name": {"x": "Show"}})", std::nullopt, ""},
        {"an array as the value", R"({"name": ["Show"]})", std::nullopt, ""},
        {"a root array", R"([{"name": "Show"}])", std::nullopt, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JsonStringRewriter rewriter(c.text, kRealLetters);
        EXPECT_EQ(rewriter.topLevelValue(QStringLiteral("name")), c.name);
        // Returns false when the root has no such string member, and the text must then be
        // unchanged.
        EXPECT_EQ(rewriter.setTopLevelValue(QStringLiteral("name"), QStringLiteral("New")),
                  c.name.has_value());
        EXPECT_EQ(rewriter.text(), c.name ? c.renamed : c.text);
        if (c.name) {
            // After the change, the lookup by member and the search by value must both see the new
            // text.
            EXPECT_EQ(rewriter.topLevelValue(QStringLiteral("name")), QStringLiteral("New"));
            EXPECT_TRUE(rewriter.contains(QStringLiteral("New")));
        }
    }
}
