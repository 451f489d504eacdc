// Every kind of file a collection makes OBS Studio read, on collections in
// the shape OBS Studio 32 saves them (tests/data/references). Their paths
// start with "C:/OBS Media/", which each test points at a folder of its own.
#include "analysis/CollectionAnalysis.h"
#include "analysis/ItemIconTable.h"
#include "analysis/StatusLine.h"
#include "migration/MigrationCommand.h"
#include "report/AnalysisReport.h"
#include "support/MigrationDoubles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tessary;
using namespace tessary::test;

namespace {

const QString kFixtureRoot = QStringLiteral("C:/OBS Media/");

QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(TESSARY_TEST_DATA_DIR "/references/") + name);
}

// One expected row: the file relative to the media folder.
struct Expected
{
    const char *name;
    const char *type;
    const char *file;
    const char *scenes;
    ItemIcon icon;
};

constexpr const char *kNotApplicable = "* not applicable *";

// The references of every-kind.json that OBS reads.
constexpr int kEveryKindRows = 20;

// The media of a collection in a temporary folder, every file present.
class MediaFolder
{
public:
    // The fixture with its paths pointing into this folder.
    QByteArray collection(const QString &fixtureName) const
    {
        QByteArray bytes = fixture(fixtureName);
        bytes.replace(kFixtureRoot.toUtf8(), root().toUtf8());
        return bytes;
    }

    QString root() const { return m_dir.path() + u'/'; }
    QString disk(const QString &file) const { return QDir::toNativeSeparators(root() + file); }

    // A file; a folder (with one picture in it) when icon is StatusDir.
    void create(const Expected &row) const
    {
        const QString file = QString::fromUtf8(row.file);
        if (row.icon == ItemIcon::StatusDir)
            m_dir.write(file + QStringLiteral("/inside.png"), "png");
        else
            m_dir.write(file, "x");
    }

    const TempFolder &dir() const { return m_dir; }

private:
    TempFolder m_dir;
};

std::string describe(const QString &name, const QString &type, const QString &filename,
                     const QString &scenes, bool isDirectory, bool valid, ItemIcon icon)
{
    return QStringLiteral("%1 | %2 | %3 | %4 | dir=%5 valid=%6 icon=%7")
        .arg(name, type, filename, scenes)
        .arg(isDirectory)
        .arg(valid)
        .arg(int(icon))
        .toStdString();
}

std::vector<std::string> describeRows(const Catalogue &c)
{
    std::vector<std::string> rows;
    for (const TSource &r : c.SourceList)
        rows.push_back(
            describe(r.Name, r.SourceType, r.Filename, r.Scenes, r.IsDirectory, r.Valid, r.Icon));
    return rows;
}

AnalysisOutcome analyse(const QByteArray &bytes)
{
    return analyseCollection(HeldText::fromFileBytes(bytes), hostPathStyle());
}

struct FixtureCase
{
    const char *file;
    std::vector<Expected> rows; // in catalogue order
};

const std::vector<FixtureCase> &fixtureCases()
{
    static const std::vector<FixtureCase> cases = {
        {"slideshow-v2.json",
         {{"Slides", "slideshow", "slides/one.png", "Main", ItemIcon::PNG},
          {"Slides", "slideshow", "slides/more", "Main", ItemIcon::StatusDir}}},
        {"browser-source.json",
         {{"Overlay", "browser_source", "pages/overlay.html", "Main", ItemIcon::HTML}}},
        {"text-gdiplus.json",
         {{"Ticker", "text_gdiplus", "text/ticker.txt", "Main", ItemIcon::TXT},
          {"Legacy", "text_gdiplus_v2", "text/legacy.txt", "Main", ItemIcon::TXT}}},
        {"text-ft2.json",
         {{"Begr\u00fc\u00dfung", "text_ft2_source", "text/Gr\u00fc\u00dfe.txt", "Main",
           ItemIcon::TXT}}},
        {"mask-filter.json",
         {{"Camera frame", "image_source", "images/frame.png", "Main", ItemIcon::PNG},
          {"Camera frame", "mask_filter", "masks/round.png", "Main", ItemIcon::PNG},
          {"Lower third", "mask_filter", "masks/band.png", "Main", ItemIcon::PNG}}},
        {"clut-filter.json",
         {{"Clip", "ffmpeg_source", "video/clip.mp4", "Main", ItemIcon::MP4},
          {"Main", "clut_filter", "luts/scene.cube", "Wrap", ItemIcon::CUBE},
          {"Clip", "clut_filter", "luts/film.cube", "Main", ItemIcon::CUBE},
          {"Clip", "clut_filter", "luts/warm.png", "Main", ItemIcon::PNG}}},
        {"shader-filter.json",
         {{"Logo", "image_source", "images/logo.png", "Main", ItemIcon::PNG},
          {"Logo", "shader_filter", "shaders/glow.shader", "Main", ItemIcon::SHADER},
          {"Logo", "shader_filter", "shaders/edges.hlsl", "Main", ItemIcon::HLSL}}},
        {"stinger-track-matte.json",
         {{"Wipe", "obs_stinger_transition", "stingers/wipe.webm", kNotApplicable, ItemIcon::WEBM},
          {"Side by side", "obs_stinger_transition", "stingers/side.mov", kNotApplicable,
           ItemIcon::MOV},
          {"Matte off", "obs_stinger_transition", "stingers/off.mp4", kNotApplicable,
           ItemIcon::MP4},
          {"Layout unset", "obs_stinger_transition", "stingers/unset.mp4", kNotApplicable,
           ItemIcon::MP4},
          {"Wipe", "obs_stinger_transition", "stingers/wipe-matte.webm", kNotApplicable,
           ItemIcon::WEBM}}},
        // The grouped Caption is also saved in Main as a backup OBS never
        // loads: its stinger counts once, in the group.
        {"scene-item-stinger.json",
         {{"Logo", "image_source", "images/logo.png", "Main", ItemIcon::PNG},
          {"Caption", "image_source", "images/caption.png", "Main", ItemIcon::PNG},
          {"Logo", "obs_stinger_transition", "stingers/in.webm", "Main", ItemIcon::WEBM},
          {"Logo", "obs_stinger_transition", "stingers/in-matte.webm", "Main", ItemIcon::WEBM},
          {"Logo", "obs_stinger_transition", "stingers/out.webm", "Main", ItemIcon::WEBM},
          {"Caption", "obs_stinger_transition", "stingers/caption.webm", "Lower third",
           ItemIcon::WEBM}}},
        {"scripts.json",
         {{"clock.lua", "script", "scripts/clock.lua", kNotApplicable, ItemIcon::LUA},
          {"chat.py", "script", "scripts/chat.py", kNotApplicable, ItemIcon::PY}}},
    };
    return cases;
}

} // namespace

// Each fixture names its references in the form OBS reads and in the forms
// it does not (a flag off or absent, an empty path); the latter all name
// files called "unused-...". Every read reference is one row, in order.
TEST(ReferenceKinds, EveryReadReferenceOfEachFixtureIsOneRow)
{
    for (const FixtureCase &c : fixtureCases()) {
        SCOPED_TRACE(c.file);
        MediaFolder media;
        std::vector<std::string> expected;
        for (const Expected &row : c.rows) {
            media.create(row);
            const bool folder = row.icon == ItemIcon::StatusDir;
            expected.push_back(describe(QString::fromUtf8(row.name), QString::fromUtf8(row.type),
                                        media.disk(QString::fromUtf8(row.file)),
                                        QString::fromUtf8(row.scenes), folder, true, row.icon));
        }
        const QByteArray bytes = media.collection(QString::fromUtf8(c.file));
        ASSERT_FALSE(bytes.contains(kFixtureRoot.toUtf8()));
        const AnalysisOutcome outcome = analyse(bytes);
        ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        EXPECT_EQ(describeRows(outcome.catalogue), expected);
        EXPECT_EQ(statusLineFor(outcome).text, QStringLiteral("All media files verified"));
    }
}

// The new rows are rows like any other: missing files are counted and
// reported, and their folders and types reach the report's lists.
TEST(ReferenceKinds, MissingFilesOfEveryKindAreCountedAndReported)
{
    MediaFolder media; // nothing created: every file is missing
    const AnalysisOutcome outcome = analyse(media.collection(QStringLiteral("every-kind.json")));
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    const Catalogue &c = outcome.catalogue;
    EXPECT_EQ(c.SourceCount(), kEveryKindRows);
    EXPECT_EQ(c.ErrorCount(), kEveryKindRows);
    EXPECT_EQ(statusLineFor(outcome).text, QStringLiteral("20 errors found"));

    const AnalysisReport report =
        MakeReport(c, QStringLiteral("every-kind.json"), TextEncoding::Ansi, hostPathStyle());
    std::vector<std::string> types;
    for (const QString &type : report.Typelist)
        types.push_back(type.toStdString());
    EXPECT_EQ(types, (std::vector<std::string>{"slideshow", "ffmpeg_source", "image_source",
                                               "obs_stinger_transition", "clut_filter",
                                               "browser_source", "text_gdiplus", "text_ft2_source",
                                               "mask_filter", "shader_filter", "script"}));
    EXPECT_TRUE(report.Folderlist.contains(media.disk(QStringLiteral("scripts/"))));
    EXPECT_TRUE(report.Folderlist.contains(media.disk(QStringLiteral("luts/"))));
    const int scriptLine = int(report.lines.indexOf(QStringLiteral("Item name: clock.lua")));
    ASSERT_GT(scriptLine, 0);
    EXPECT_EQ(report.lines.mid(scriptLine + 1, 4),
              QStringList({"   File: " + media.disk(QStringLiteral("scripts/clock.lua")),
                           "   Type: script", "   Used in: * not applicable *",
                           "   Status: -------> ERROR - item not found"}));
}

// A migration copies every read file of every kind into the target folder;
// the new collection, analysed again, finds them all there.
TEST(ReferenceKinds, AMigrationMovesEveryKindIntoTheTargetFolder)
{
    MediaFolder media;
    const QByteArray bytes = media.collection(QStringLiteral("every-kind.json"));
    {
        // Create every file the collection reads, then check that none is missing.
        const AnalysisOutcome missing = analyse(bytes);
        for (const TSource &row : missing.catalogue.SourceList) {
            const QString file = QDir::fromNativeSeparators(row.Filename).mid(media.root().size());
            media.create({"", "", file.toUtf8().constData(), "",
                          file == u"slides/more" ? ItemIcon::StatusDir : ItemIcon::None});
        }
    }
    const QString loaded = media.dir().write(QStringLiteral("loaded/every.json"), bytes);
    const OpenedCollection opened = openCollection(loaded);
    ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
    ASSERT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
    const int rows = opened.analysis.catalogue.SourceCount();
    ASSERT_EQ(rows, kEveryKindRows);

    MigrationInputs in;
    in.catalogue = opened.analysis.catalogue;
    in.JSONfile = opened.JSONfile;
    in.loadedFilePath = loaded;
    in.sceneCollectionFolder = media.dir().makeFolder(QStringLiteral("scenes"));
    in.folderDialogStart = in.sceneCollectionFolder;
    const QString target = media.dir().filePath(QStringLiteral("gathered"));
    RecordingLog log;
    FixedClock clock;
    FixedAnswers answers(target);
    const MigrationOutcome outcome = MigrationCommand(in, log, clock).run(answers);
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    const OpenedCollection migrated = openCollection(outcome.newFilePath);
    ASSERT_TRUE(migrated.analysis.ok()) << migrated.analysis.failure.toStdString();
    const Catalogue &after = migrated.analysis.catalogue;
    ASSERT_EQ(after.SourceCount(), rows);
    EXPECT_EQ(after.ErrorCount(), 0);
    const QString inTarget = QDir::toNativeSeparators(target + u'/');
    for (int n = 1; n <= rows; ++n) {
        const TSource &row = after.SourceList[n];
        SCOPED_TRACE(row.Filename.toStdString());
        EXPECT_TRUE(row.Filename.startsWith(inTarget));
        EXPECT_EQ(row.SourceType, in.catalogue.SourceList[n].SourceType);
        EXPECT_EQ(row.Name, in.catalogue.SourceList[n].Name);
    }
    // What OBS does not read was not gathered and still names the old place.
    EXPECT_TRUE(migrated.JSONfile.text().contains(media.root() + "text/unused-typed.txt"));
}

TEST(ReferenceKinds, PagesTextsTablesScriptsAndShadersHaveBadges)
{
    const struct
    {
        const char16_t *extension;
        ItemIcon icon;
    } cases[] = {
        {u".HTML", ItemIcon::HTML},     {u".HTM", ItemIcon::HTM},       {u".TXT", ItemIcon::TXT},
        {u".CUBE", ItemIcon::CUBE},     {u".LUA", ItemIcon::LUA},       {u".PY", ItemIcon::PY},
        {u".SHADER", ItemIcon::SHADER}, {u".EFFECT", ItemIcon::EFFECT}, {u".HLSL", ItemIcon::HLSL},
        {u".HTMLX", ItemIcon::None},    {u".PYC", ItemIcon::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(iconForExtension(QStringView(c.extension)), c.icon);
}
