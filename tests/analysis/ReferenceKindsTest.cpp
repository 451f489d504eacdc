// Every kind of file a collection makes OBS Studio read, on collections in
// the shape OBS Studio 32 saves them (tests/data/references). Their paths
// start with "C:/OBS Media/", which each test points at a folder of its own.
#include "analysis/CollectionAnalysis.h"
#include "analysis/FileTypes.h"
#include "analysis/JsonStringRewriter.h"
#include "analysis/StatusLine.h"
#include "core/PathParts.h"
#include "migration/MigrationCommand.h"
#include "report/AnalysisReport.h"
#include "support/MigrationDoubles.h"
#include "support/PathStyles.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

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

// The media of a collection in a temporary folder, which is also the working
// folder. In the host's path style the fixture's paths are pointed into the
// folder. In Windows style on a POSIX host they stay as they are
// (C:/OBS Media/...): a Windows path has no slash there, so it is one file
// name in the working folder.
class MediaFolder
{
public:
    explicit MediaFolder(PathStyle style)
        : m_style(style),
          m_literal(style == PathStyle::Windows && hostPathStyle() != PathStyle::Windows)
    {}

    bool windowsPathsOnPosix() const { return m_literal; }

    QByteArray collection(const QString &fixtureName) const
    {
        QByteArray bytes = fixture(fixtureName);
        if (!m_literal)
            bytes.replace(kFixtureRoot.toUtf8(), (m_dir.path() + u'/').toUtf8());
        return bytes;
    }

    // A file below the media root, as the analysis spells it.
    QString disk(const QString &file) const
    {
        return inStyle((m_literal ? kFixtureRoot : m_dir.path() + u'/') + file);
    }
    // The file below the media root that a row names.
    QString fileOf(const QString &filename) const
    {
        return QString(filename).replace(u'\\', u'/').mid(disk(QString()).size());
    }

    // A file; a folder (with one picture in it) when icon is StatusDir.
    void create(const Expected &row) const
    {
        const QString host = hostFile(disk(QString::fromUtf8(row.file)));
        if (row.icon == ItemIcon::StatusDir)
            write(host + QStringLiteral("/inside.png"), "png");
        else
            write(host, "x");
    }

    // A file or folder beside the media, as the analysis spells it.
    QString place(const QString &relative) const
    {
        return m_literal ? QStringLiteral("C:\\") + inStyle(relative)
                         : inStyle(m_dir.path() + u'/' + relative);
    }
    QString hostFile(const QString &path) const { return m_literal ? m_dir.filePath(path) : path; }
    QString write(const QString &host, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(host).absolutePath());
        QFile file(host);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return host;
    }

private:
    QString inStyle(QString path) const
    {
        return m_style == PathStyle::Windows ? path.replace(u'/', u'\\') : path;
    }

    const PathStyle m_style;
    const bool m_literal;
    TempFolder m_dir;
    WorkingFolder m_inFolder{m_dir.path()};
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

AnalysisOutcome analyse(const QByteArray &bytes, PathStyle style)
{
    return analyseCollection(HeldText::fromFileBytes(bytes), style);
}

// Each test in the host's path style and in Windows style.
class ReferenceKinds : public ::testing::TestWithParam<PathStyle>
{
protected:
    MediaFolder media{GetParam()};
};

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
TEST_P(ReferenceKinds, EveryReadReferenceOfEachFixtureIsOneRow)
{
    for (const FixtureCase &c : fixtureCases()) {
        SCOPED_TRACE(c.file);
        MediaFolder media(GetParam());
        std::vector<std::string> expected;
        for (const Expected &row : c.rows) {
            media.create(row);
            const bool folder = row.icon == ItemIcon::StatusDir;
            expected.push_back(describe(QString::fromUtf8(row.name), QString::fromUtf8(row.type),
                                        media.disk(QString::fromUtf8(row.file)),
                                        QString::fromUtf8(row.scenes), folder, true, row.icon));
        }
        const QByteArray bytes = media.collection(QString::fromUtf8(c.file));
        const AnalysisOutcome outcome = analyse(bytes, GetParam());
        ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        EXPECT_EQ(describeRows(outcome.catalogue), expected);
        EXPECT_EQ(statusLineFor(outcome).text.toStdString(), "All media files verified");
    }
}

// The new rows are rows like any other: missing files are counted and
// reported, and their folders and types reach the report's lists.
TEST_P(ReferenceKinds, MissingFilesOfEveryKindAreCountedAndReported)
{
    // Nothing created: every file is missing.
    const AnalysisOutcome outcome =
        analyse(media.collection(QStringLiteral("every-kind.json")), GetParam());
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    const Catalogue &c = outcome.catalogue;
    EXPECT_EQ(c.SourceCount(), kEveryKindRows);
    EXPECT_EQ(c.ErrorCount(), kEveryKindRows);
    EXPECT_EQ(statusLineFor(outcome).text.toStdString(), "20 errors found");

    const AnalysisReport report =
        MakeReport(c, QStringLiteral("every-kind.json"), TextEncoding::Ansi, GetParam());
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
TEST_P(ReferenceKinds, AMigrationMovesEveryKindIntoTheTargetFolder)
{
    const QByteArray bytes = media.collection(QStringLiteral("every-kind.json"));
    // Every file the collection reads, taken from the rows of its first analysis.
    for (const TSource &row : analyse(bytes, GetParam()).catalogue.SourceList) {
        const QByteArray file = media.fileOf(row.Filename).toUtf8();
        media.create({"", "", file.constData(), "",
                      file == "slides/more" ? ItemIcon::StatusDir : ItemIcon::None});
    }
    const QString loaded = media.place(QStringLiteral("loaded/every.json"));
    media.write(media.hostFile(loaded), bytes);
    const OpenedCollection opened = openCollection(loaded, GetParam());
    ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
    ASSERT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
    const int rows = opened.analysis.catalogue.SourceCount();
    ASSERT_EQ(rows, kEveryKindRows);

    MigrationInputs in;
    in.catalogue = opened.analysis.catalogue;
    in.JSONfile = opened.JSONfile;
    in.loadedFilePath = loaded;
    in.sceneCollectionFolder = media.place(QStringLiteral("scenes"));
    QDir().mkpath(media.hostFile(in.sceneCollectionFolder));
    in.folderDialogStart = in.sceneCollectionFolder;
    in.style = GetParam();
    // A Windows folder path names no folder that can be listed on a POSIX
    // host, and a folder that cannot be listed fails the migration: there
    // the folder row stays where it is.
    const auto folderRowOnPosix = [&](int n) {
        return in.catalogue.SourceList[n].IsDirectory && media.windowsPathsOnPosix();
    };
    for (int n = 1; n <= rows; ++n)
        in.catalogue.SourceList[n].ExludeFromMigration = folderRowOnPosix(n);
    const QString target = media.place(QStringLiteral("gathered"));
    RecordingLog log;
    FixedClock clock;
    FixedAnswers answers(target);
    const MigrationOutcome outcome = MigrationCommand(in, log, clock).run(answers);
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    const OpenedCollection migrated = openCollection(outcome.newFilePath, GetParam());
    ASSERT_TRUE(migrated.analysis.ok()) << migrated.analysis.failure.toStdString();
    const Catalogue &after = migrated.analysis.catalogue;
    ASSERT_EQ(after.SourceCount(), rows);
    const QString inTarget = withTrailingSeparator(target, GetParam());
    int missing = 0;
    for (int n = 1; n <= rows; ++n) {
        const TSource &row = after.SourceList[n];
        SCOPED_TRACE(row.Filename.toStdString());
        EXPECT_EQ(row.Filename.startsWith(inTarget), !folderRowOnPosix(n));
        missing += row.Valid ? 0 : 1;
        EXPECT_EQ(row.SourceType, in.catalogue.SourceList[n].SourceType);
        EXPECT_EQ(row.Name, in.catalogue.SourceList[n].Name);
    }
    EXPECT_EQ(missing, 0);
    // What OBS does not read was not gathered and still names the old place.
    const QString unused =
        QString(media.disk(QStringLiteral("text/unused-typed.txt"))).replace(u'\\', u'/');
    EXPECT_TRUE(migrated.JSONfile.text().contains(jsonStringLiteral(unused)));
}

INSTANTIATE_TEST_SUITE_P(BothStyles, ReferenceKinds, bothPathStyles(), pathStyleName);

TEST(ReferenceBadges, PagesTextsTablesScriptsAndShadersHaveBadges)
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
