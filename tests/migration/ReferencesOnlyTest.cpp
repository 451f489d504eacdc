// A migration changes the collection text only where the analysis reads a
// reference (and the name), and never saves a text it cannot give back byte
// for byte.
#include "MigrationFixture.h"
#include "analysis/CollectionAnalysis.h"
#include "support/PathStyles.h"

using namespace tessary;
using namespace tessary::test;

namespace {

class ReferencesOnlyTest : public MigrationFixture, public ::testing::WithParamInterface<PathStyle>
{
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        useStyle(GetParam());
    }

    // The real analysis of the loaded file, as the window would start from.
    void analyse()
    {
        const OpenedCollection opened = openCollection(loadedPath, style);
        ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
        catalogue = opened.analysis.catalogue;
        JSONfile = opened.JSONfile;
    }
};

TEST_P(ReferencesOnlyTest, AValueSpelledLikeAMediaPathKeepsItsText)
{
    // The caption shows the picture's path on screen; a filter's setting and
    // an unread "local_file" of a media source that plays a network stream
    // hold it too. Only the picture's own path is a reference.
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/logo.png"}},
        {"id": "text_ft2_source", "name": "Caption", "settings": {"text": "M/logo.png"},
         "filters": [{"id": "color_filter", "name": "Tint", "settings": {"note": "M/logo.png"}}]},
        {"id": "ffmpeg_source", "name": "Stream",
         "settings": {"is_local_file": false, "input": "rtmp://x", "local_file": "M/logo.png"}}
    ], "transitions": []})"));
    mediaFile("logo.png", "png");
    analyse();
    ASSERT_EQ(catalogue.SourceCount(), 1);

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();
    const QString saved = QString::fromUtf8(readAll(newFilePath()));
    const QString old = u'"' + mediaJson + QStringLiteral("logo.png\"");
    EXPECT_TRUE(saved.contains(QStringLiteral("\"file\": \"") + jsonTarget("logo.png") + u'"'))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\"text\": ") + old)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\"note\": ") + old));
    EXPECT_TRUE(saved.contains(QStringLiteral("\"local_file\": ") + old));
}

TEST_P(ReferencesOnlyTest, EveryReferenceToTheSameFileIsRewritten)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/logo.png"}},
        {"id": "image_source", "name": "Logo 2", "settings": {"file": "M/logo.png"}},
        {"id": "slideshow", "name": "Slides", "settings": {"files": [{"value": "M/logo.png"}]}}
    ], "transitions": []})"));
    mediaFile("logo.png", "png");
    analyse();

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();
    const QString saved = QString::fromUtf8(readAll(newFilePath()));
    EXPECT_EQ(saved.count(u'"' + jsonTarget("logo.png") + u'"'), 3) << saved.toStdString();
    EXPECT_FALSE(saved.contains(mediaJson));
}

// A file with a byte-order mark whose text holds bytes that are no text in
// that encoding would be saved altered: it is refused before anything is
// copied.
TEST_P(ReferencesOnlyTest, AMarkedTextThatCannotComeBackIsRefusedBeforeAnyCopy)
{
    struct Broken
    {
        const char *what;
        QByteArray bytes; // {"name": ...} with the fault in a scene's name
    };
    const QByteArray body = QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "scene", "name": "Sc@ne", "settings": {"items": []}},
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/logo.png"}}],
        "transitions": []})")
                                .replace(QStringLiteral("\"M/"), u'"' + mediaJson)
                                .toUtf8();
    const Broken cases[] = {
        {"Utf8MarkWithByteFF", "\xEF\xBB\xBF" + QByteArray(body).replace('@', '\xFF')},
        {"Utf8MarkWithCutSequence", "\xEF\xBB\xBF" + QByteArray(body).replace('@', "\xC3")},
        {"Utf8MarkWithEncodedSurrogate",
         "\xEF\xBB\xBF" + QByteArray(body).replace('@', "\xED\xA0\x80")},
    };
    mediaFile("logo.png", "png");
    for (const Broken &broken : cases) {
        SCOPED_TRACE(broken.what);
        loadBytes(broken.bytes);
        analyse();
        ASSERT_EQ(catalogue.SourceCount(), 1);
        EXPECT_FALSE(JSONfile.keepable());
        const MigrationOutcome outcome = migrate();
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(log.messages.last(),
                  "  Migration failed - the file's text encoding cannot be kept - no file saved");
        EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(targetDir())));
        EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(newFilePath())));
    }
    // The same text whole is saved as it was.
    loadBytes("\xEF\xBB\xBF" + QByteArray(body).replace('@', "\xC3\xA9"));
    analyse();
    EXPECT_TRUE(JSONfile.keepable());
    ASSERT_TRUE(migrate().saved) << log.messages.join(u'\n').toStdString();
    EXPECT_TRUE(readAll(QDir(tmp.path()).filePath(newFilePath())).contains("Sc\xC3\xA9ne"));
}

INSTANTIATE_TEST_SUITE_P(PathStyles, ReferencesOnlyTest, bothPathStyles(), pathStyleName);

} // namespace
