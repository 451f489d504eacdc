/*
 * Checks that string values in JSON text are replaced by their decoded meaning while the other
 * bytes, including spacing and number format, stay as they were.
 */
#include "migration/JsonStringRewriter.h"

#include <gtest/gtest.h>

using namespace tessary;

TEST(JsonStringRewriter, ReplacesWholeValuesWithEscapesResolvedAndKeepsEveryOtherByte)
{
    const QString text =
        QStringLiteral("{ \"C:/a\" : \"C:/a\",\r\n  \"x\":[\"C:\\/a\", \"C:/a/b\", \"C:/\\u0061\"],"
                       "\"y\":\"C:\\\\a\", \"n\": 1.50e1 }");
    JsonStringRewriter rewriter(text);
    EXPECT_TRUE(rewriter.contains(QStringLiteral("C:/a")));
    EXPECT_TRUE(rewriter.contains(QStringLiteral("C:\\a")));
    EXPECT_FALSE(rewriter.contains(QStringLiteral("x"))); // a member name
    EXPECT_EQ(rewriter.replace(QStringLiteral("C:/a"), QStringLiteral("D:/\"q\"\\\n")), 3);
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
    EXPECT_EQ(JsonStringRewriter(text).text(), text);
    // The control character and the tab are escaped, whereas ä and the slash stay plain.
    EXPECT_EQ(jsonStringLiteral(QStringLiteral("\u00e4\x01\t/")),
              QStringLiteral("\"\u00e4\\u0001\\t/\""));
}
