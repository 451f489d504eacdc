// The JSON text the connection writes its requests in, read back by Qt's own
// parser: every kind of value, and the characters a string must escape.
#include "live/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

TEST(JsonText, ReadsBackAsTheValuesWritten)
{
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    const QJsonObject written{
        {"quotes", "say \"hi\" \\ back\\slash / and \\\" both"},
        {"controls", controls + "\x7f"},
        {"letters", QString::fromUtf8("Bühne 日本 🎬 \u2028")},
        {"", "an empty key"},
        {"key \"with\" quotes\n", true},
        {"numbers", QJsonArray{0, -1, qint64(9007199254740993), 1.5, -2.25e-10, 1e300, 0.1 + 0.2}},
        {"others", QJsonArray{true, false, QJsonValue::Null, "", QJsonArray(), QJsonObject()}},
        {"nested", QJsonObject{{"a", QJsonArray{QJsonObject{{"b", QJsonObject{{"c", 1}}}}}}}},
    };
    QString text;
    jsontext::appendObject(text, written);

    QJsonParseError error{};
    const QJsonDocument read = QJsonDocument::fromJson(text.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in " << text.toStdString();
    EXPECT_EQ(read.object(), written) << text.toStdString();
}

} // namespace
