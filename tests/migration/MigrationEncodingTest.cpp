// The new collection is written in the encoding of the load, and the real
// analysis finds every migrated item inside the target folder.
#include "MigrationFixture.h"
#include "analysis/CollectionAnalysis.h"

using namespace tessary;
using namespace tessary::test;

namespace {

class MigrationEncodingTest : public MigrationFixture,
                              public ::testing::WithParamInterface<TextEncoding>
{};

TEST_P(MigrationEncodingTest, NewFileKeepsTheEncodingAndReanalysesCleanly)
{
    const TextEncoding encoding = GetParam();
    // Letters outside ASCII in the collection name, a media folder, a file
    // name and the target folder.
    load(QString::fromUtf8(R"({
    "name": "Bühne",
    "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/Bär/logo ö.png"}},
        {"id": "vlc_source", "name": "Clips", "settings": {"playlist": [{"value": "M/Clips"}]}}
    ],
    "transitions": [
        {"id": "obs_stinger_transition", "name": "Sting", "settings": {"path": "M/sting.webm"}}
    ]
})"),
         encoding);
    mediaFile(QString::fromUtf8("Bär/logo ö.png"), "logo");
    mediaFile("Clips/one.mp4", "one");
    mediaFile("sting.webm", "sting");
    target = tmp.filePath(QString::fromUtf8("Zielördner"));
    questions.folder = target;

    const OpenedCollection opened = openCollection(loadedPath, PathStyle::Posix);
    ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
    ASSERT_EQ(opened.JSONfile.encoding(), encoding);
    catalogue = opened.analysis.catalogue;
    JSONfile = opened.JSONfile;
    ASSERT_EQ(catalogue.SourceCount(), 3) << "the source analysis has not landed";

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    // The log shows the collection name with its real letters, whatever the encoding.
    for (const char *line : {"  from \"Bühne\"", "  to \"Bühne (migrated 2024.3.7.9.5.3)\"",
                             "  before: Bühne", "  after: Bühne (migrated 2024.3.7.9.5.3)"})
        EXPECT_TRUE(log.messages.contains(QString::fromUtf8(line))) << line;

    const QByteArray bytes = readAll(newFilePath());
    EXPECT_EQ(HeldText::fromFileBytes(bytes).encoding(), encoding);
    if (encoding == TextEncoding::Ansi) {
        // Still UTF-8 without a mark, the target folder's letters included.
        EXPECT_TRUE(bytes.contains(targetDir().toUtf8() + "logo \xC3\xB6.png"));
        EXPECT_TRUE(bytes.contains("\"Bühne (migrated 2024.3.7.9.5.3)\""));
    }

    const OpenedCollection migrated = openCollection(newFilePath(), PathStyle::Posix);
    ASSERT_TRUE(migrated.analysis.ok());
    const Catalogue &again = migrated.analysis.catalogue;
    EXPECT_EQ(again.ErrorCount(), 0);
    ASSERT_EQ(again.SourceCount(), 3);
    for (const TSource &item : again.SourceList)
        EXPECT_TRUE(item.Filename.startsWith(targetDir())) << item.Filename.toStdString();
    EXPECT_EQ(readAll(targetDir() + QString::fromUtf8("logo ö.png")), "logo");
    EXPECT_EQ(readAll(targetDir() + "Clips/one.mp4"), "one");
}

INSTANTIATE_TEST_SUITE_P(Encodings, MigrationEncodingTest,
                         ::testing::Values(TextEncoding::Ansi, TextEncoding::Utf8Bom,
                                           TextEncoding::Utf16LE, TextEncoding::Utf16BE));

} // namespace
