// Files that are not scene collections end in a plain message and an empty
// catalogue, never in a crash or a hang.
#include "analysis/CollectionAnalysis.h"
#include "analysis/StatusLine.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessary;

namespace {

// Decodes the bytes as a file's content would be, so the cases cover the decoding as well as the
// parsing.
AnalysisOutcome analyseBytes(const QByteArray &bytes)
{
    return analyseCollection(HeldText::fromFileBytes(bytes), PathStyle::Windows);
}

} // namespace

TEST(BadInput, EachKindOfBrokenFileSaysWhatIsWrong)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *messageContains;
    };
    // The garbage is the same on each run. The factor is odd, so the low byte passes through all
    // 256 values before it repeats, 16 times over in 4096 bytes.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) & 0xFF);
    // The expected piece of the message tells which check gave up. The media case holds a complete
    // source and must still leave the catalogue empty. In the nested case the brackets balance, so
    // the grammar is met and only the depth can make it fail.
    const Case cases[] = {
        {"empty file", QByteArray(), "not valid JSON"},
        {"binary garbage", garbage, "not valid JSON"},
        {"truncated JSON", R"({"name": "Show", "sources": [{"id": "sce)", "not valid JSON"},
        {"array at the top", R"([{"name": "Show"}])", "no JSON object"},
        {"no name", R"({"sources": [], "transitions": []})", R"(no "name" member)"},
        {"no sources", R"({"name": "Show", "transitions": []})", R"(no "sources" list)"},
        {"sources not a list", R"({"name": "Show", "sources": {}, "transitions": []})",
         R"(no "sources" list)"},
        {"no transitions", R"({"name": "Show", "sources": []})", R"(no "transitions" list)"},
        {"media but no transitions",
         R"({"name": "Show", "sources": [{"id": "image_source", "name": "Logo", )"
         R"("settings": {"file": "C:/logo.png"}}]})",
         R"(no "transitions" list)"},
        {"nested 100000 deep", QByteArray(100000, '[') + QByteArray(100000, ']'), "not valid JSON"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisOutcome outcome = analyseBytes(c.bytes);
        EXPECT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.failure.startsWith("Not an OBS scene collection: "));
        EXPECT_TRUE(outcome.failure.contains(QString::fromUtf8(c.messageContains)))
            << outcome.failure.toStdString();
        // Compared with a default catalogue, so nothing read before the failure may be left
        // behind.
        EXPECT_EQ(outcome.catalogue, Catalogue());
        const StatusLine status = statusLineFor(outcome);
        EXPECT_EQ(status.verdict, StatusLine::Verdict::NotAnalysed);
    }
}

TEST(BadInput, NulBytesInsideAreDroppedAndTheCollectionStillReads)
{
    // The length is given because a plain C string would end at the first NUL. One NUL stands in a
    // value and one in a member name, so "transitions" is found only if NULs go before the text is
    // parsed.
    const QByteArray bytes("{\"name\": \"Sh\0ow\", \"sources\": [], \"trans\0itions\": []}", 52);
    const AnalysisOutcome outcome = analyseBytes(bytes);
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.catalogue.CollectionName, QStringLiteral("Show"));
}

TEST(BadInput, AnUnreadableFileSaysSoPlainly)
{
    // The test writes no file of this name, so the failure comes from reading and not from the
    // content.
    test::TempFolder dir;
    const OpenedCollection opened = openCollection(dir.filePath("missing.json"));
    EXPECT_TRUE(opened.analysis.failure.startsWith("Cannot read the file: "))
        << opened.analysis.failure.toStdString();
    EXPECT_EQ(opened.analysis.catalogue, Catalogue());
}

TEST(BadInput, AFiftyMegabyteCollectionIsAnalysed)
{
    // One scene whose items list runs to some 50 MB.
    QByteArray items;
    // Room for the 50 MB, the item that passes the limit and the last one, so appending does not
    // reallocate.
    items.reserve(52 * 1024 * 1024);
    const QByteArray item = "{\"name\": \"" + QByteArray(80, 'x') + "\"},";
    // An item is 93 bytes, so the loop adds 563751 of them, and with the last one the scene has
    // 563752. The check for more than 500000 leaves some slack.
    while (items.size() < 50 * 1024 * 1024)
        items += item;
    // Added without a comma, since JSON allows none before the closing bracket.
    items += "{\"name\": \"last\"}";
    const QByteArray bytes = R"({"name": "Big", "sources": [{"id": "scene", "name": "S", )"
                             R"("settings": {"items": [)" +
                             items + "]}}], \"transitions\": []}";
    const AnalysisOutcome outcome = analyseBytes(bytes);
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    // Must stop the test when it fails: SceneList counts from 1, and row 1 is read next.
    ASSERT_EQ(outcome.catalogue.SceneCount(), 1);
    EXPECT_GT(outcome.catalogue.SceneList[1].Numsources(), 500000);
}
