// Nasty files opened as a user would open them: each ends in a correct
// analysis or a clear red message, and no file is ever written.
#include "analysis/CollectionAnalysis.h"
#include "analysis/StatusLine.h"
#include "robustness/TestData.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using namespace tessary;

namespace {

// What the status line must say: a refusal names its reason, an analysis
// gives the exact count.
struct Expected
{
    bool refused = false;
    QString text; // a fragment of the refusal, or the whole status line
};

Expected refusedBecause(const char *reason)
{
    return {true, QString::fromUtf8(reason)};
}
Expected analysed(const char *status)
{
    return {false, QString::fromUtf8(status)};
}

// Opens path as the open command does and checks that the file's bytes and
// time stamp are what they were.
AnalysisOutcome openUntouched(const QString &path)
{
    const QByteArray before = test::readAll(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    AnalysisOutcome outcome = openCollection(path).analysis;
    EXPECT_EQ(test::readAll(path), before) << "the loaded file was changed";
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    return outcome;
}

void expectStatus(const AnalysisOutcome &outcome, const Expected &expected)
{
    const StatusLine status = statusLineFor(outcome);
    if (expected.refused) {
        EXPECT_TRUE(status.text.startsWith(QStringLiteral("Not an OBS scene collection: ")))
            << status.text.toStdString();
        EXPECT_TRUE(status.text.contains(expected.text)) << status.text.toStdString();
        EXPECT_EQ(status.verdict, StatusLine::Verdict::NotAnalysed);
        EXPECT_EQ(outcome.catalogue, Catalogue());
    } else {
        EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        EXPECT_EQ(status.text, expected.text);
        EXPECT_EQ(status.verdict, outcome.catalogue.ErrorCount() > 0
                                      ? StatusLine::Verdict::ItemsMissing
                                      : StatusLine::Verdict::Verified);
    }
}

class BadCollections : public ::testing::Test
{
protected:
    test::TempFolder folder;
    // Relative paths in the files resolve in the temporary folder.
    test::WorkingFolder inFolder{folder.path()};
};

} // namespace

TEST_F(BadCollections, EveryFileOfTheCorpusEndsInAnAnalysisOrARefusal)
{
    const std::map<QString, Expected> expectations = {
        {"not-json.json", refusedBecause("not valid JSON")},
        {"binary.json", refusedBecause("not valid JSON")},
        {"utf16-mark-only.json", refusedBecause("not valid JSON")},
        {"sources-object.json", refusedBecause(R"(no "sources" list)")},
        {"transitions-string.json", refusedBecause(R"(no "transitions" list)")},
        {"name-missing.json", refusedBecause(R"(no "name" member)")},
        // Wrong types below the top level: a lookup through them finds nothing.
        {"settings-string.json", analysed("All media files verified")},
        {"ids-not-text.json", analysed("All media files verified")},
        // A playlist element {"value": null} reads as the text null.
        {"playlist-number.json", analysed("1 error found")},
        {"items-numbers.json", analysed("1 error found")},
        // A number, an object and null read as their JSON text, naming no file.
        {"paths-not-text.json", analysed("3 errors found")},
        // The last of two equal member names counts: "sources" is empty.
        {"duplicate-keys.json", analysed("All media files verified")},
        {"invalid-utf8.json", analysed("1 error found")},
        {"invalid-utf8-bom.json", analysed("1 error found")},
        // A stray last byte of a UTF-16 file is no whole character: it reads
        // as a replacement character after the document.
        {"utf16le-odd-length.json", refusedBecause("not valid JSON")},
        {"utf16be-odd-length.json", refusedBecause("not valid JSON")},
        {"utf16le-lone-surrogate.json", analysed("1 error found")},
        {"odd-paths.json", analysed("12 errors found")},
        {"nul-bytes.json", analysed("1 error found")},
        // The JSON reader takes raw control characters inside strings.
        {"control-chars-raw.json", analysed("1 error found")},
    };

    int opened = 0;
    QDirIterator files(test::testDataPath(QStringLiteral("bad-collections")), QDir::Files);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString name = files.fileName();
        SCOPED_TRACE(name.toStdString());
        const auto expected = expectations.find(name);
        if (expected == expectations.end()) {
            ADD_FAILURE() << "no expectation for this file";
            continue;
        }
        const QString copy = folder.write(name, test::readAll(source));
        expectStatus(openUntouched(copy), expected->second);
        ++opened;
    }
    EXPECT_EQ(opened, int(expectations.size()));
}

TEST_F(BadCollections, HugeDeepAndLongNamedFilesAreHandled)
{
    const QByteArray head = R"({"name":"Big","transitions":[],"sources":[)";
    const QByteArray tail = "]}";
    const QByteArray longName(300, 'n');
    struct Case
    {
        const char *what;
        QByteArray bytes;
        Expected expected;
    };
    const Case cases[] = {
        {"a 16 MB path",
         head + R"({"id":"image_source","name":"H","settings":{"file":"/)" +
             QByteArray(16 * 1024 * 1024, 'p') + R"("}})" + tail,
         analysed("1 error found")},
        {"a 16 MB name and a 16 MB unrelated value",
         head + R"({"id":"scene","name":")" + QByteArray(16 * 1024 * 1024, 's') +
             R"(","settings":{"items":[]}},{"id":"text","name":"T","settings":{"text":")" +
             QByteArray(16 * 1024 * 1024, 't') + R"("}})" + tail,
         analysed("All media files verified")},
        {"nested 100000 deep inside a source",
         head + R"({"id":"image_source","name":"D","settings":)" + QByteArray(100000, '[') +
             QByteArray(100000, ']') + "}" + tail,
         refusedBecause("not valid JSON")},
        {"nested 200 deep beside the paths",
         head + R"({"id":"image_source","name":"D","filters":)" + QByteArray(200, '[') +
             QByteArray(200, ']') + R"(,"settings":{"file":"x.png"}})" + tail,
         analysed("1 error found")},
        {"300-character file and folder names",
         head + R"({"id":"image_source","name":"L","settings":{"file":")" + longName +
             R"(.png"}},{"id":"vlc_source","name":"V","settings":{"playlist":[{"value":")" +
             folder.path().toUtf8() + "/" + longName + R"("}]}})" + tail,
         analysed("2 errors found")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.write(QStringLiteral("generated.json"), c.bytes);
        expectStatus(openUntouched(path), c.expected);
    }
}

TEST_F(BadCollections, TwentyThousandRowsAreAllAnalysed)
{
    // Even rows name a file that exists, odd rows one that does not.
    for (int f = 0; f < 10; ++f)
        folder.write(QStringLiteral("clip%1.mp4").arg(f), "x");
    QByteArray sources;
    const int rows = 20000;
    for (int n = 0; n < rows; ++n) {
        sources += (n ? "," : "") + QByteArray(R"({"id":"ffmpeg_source","name":"S)") +
                   QByteArray::number(n) + R"(","settings":{"local_file":")" +
                   (n % 2 ? "gone" : "clip") + QByteArray::number(n % 10) + R"(.mp4"}})";
    }
    const QString path =
        folder.write(QStringLiteral("rows.json"),
                     R"({"name":"Rows","transitions":[],"sources":[)" + sources + "]}");
    const AnalysisOutcome outcome = openUntouched(path);
    expectStatus(outcome, analysed("10000 errors found"));
    ASSERT_EQ(outcome.catalogue.SourceCount(), rows);
    const TSource &last = outcome.catalogue.SourceList[rows];
    EXPECT_EQ(last.Name, QStringLiteral("S19999"));
    EXPECT_EQ(last.OBSPath, QStringLiteral("gone9.mp4"));
    EXPECT_FALSE(last.Valid);
    EXPECT_TRUE(outcome.catalogue.SourceList[rows - 1].Valid);
}
