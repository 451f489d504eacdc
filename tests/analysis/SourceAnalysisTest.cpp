// The source and transition analysis on collections shaped as OBS Studio
// writes them, naming real files and folders in a temporary folder.
#include "analysis/SourceAnalysis.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/StatusLine.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>

namespace tessary {

// Readable failure output for whole rows.
void PrintTo(const TSource &row, std::ostream *os)
{
    *os << "{Name=" << row.Name.toStdString() << " SourceType=" << row.SourceType.toStdString()
        << " OBSPath=" << row.OBSPath.toStdString() << " Filename=" << row.Filename.toStdString()
        << " OBSFilePart=" << row.OBSFilePart.toStdString()
        << " Scenes=" << row.Scenes.toStdString() << " IsDirectory=" << row.IsDirectory
        << " Valid=" << row.Valid << " Icon=" << int(row.Icon) << "}";
}

} // namespace tessary

using namespace tessary;
using namespace tessary::test;

namespace {

const PathStyle kHost = hostPathStyle();

AnalysisOutcome analyse(const QByteArray &bytes, PathStyle style = kHost,
                        const AnalysisControl &control = {})
{
    return analyseCollection(HeldText::fromFileBytes(bytes), style, control);
}

Catalogue catalogueOf(const QByteArray &bytes, PathStyle style = kHost)
{
    const AnalysisOutcome outcome = analyse(bytes, style);
    EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    return outcome.catalogue;
}

// The expected row; paths given in the JSON form and, on this host, the disk form.
TSource row(const QString &name, const QString &type, const QString &path, const QString &scenes,
            bool isDirectory, bool valid, ItemIcon icon)
{
    TSource r;
    r.Name = name;
    r.SourceType = type;
    r.OBSPath = path;
    r.Filename = QDir::toNativeSeparators(path);
    r.OBSFilePart = path.mid(path.lastIndexOf('/') + 1);
    r.Scenes = scenes;
    r.IsDirectory = isDirectory;
    r.Valid = valid;
    r.Icon = icon;
    return r;
}

QList<TSource> rowsOf(const Catalogue &c)
{
    return QList<TSource>(c.SourceList.begin(), c.SourceList.end());
}

} // namespace

TEST(SourceAnalysis, EveryKindOfEntryGivesItsRows)
{
    test::TempFolder dir;
    const QString logo = dir.write("media/logo.png", "png");
    const QString clip = dir.filePath("media/clip.mp4"); // missing
    const QString song = dir.write("media/song.mp3", "mp3");
    const QString folder = dir.makeFolder("media/loops");
    const QString goneFolder = dir.filePath("media/gone");
    const QString photo = dir.write("slides/photo.jpeg", "jpeg");
    const QString slide2 = dir.filePath("slides/second.jpg"); // missing
    const QString sting = dir.write("stingers/wipe.webm", "webm");

    const QJsonArray sources{
        scene("Main", {"Logo", "Music", "Clip"}),
        scene("Outro", {"Logo", "Slides"}),
        source("image_source", "Logo", {{"file", logo}, {"unload", false}}),
        source("ffmpeg_source", "Clip", {{"local_file", clip}, {"looping", true}}),
        source("vlc_source", "Music",
               {{"playlist", pathList({song, "", folder, goneFolder})}, {"shuffle", false}}),
        source("slideshow", "Slides", {{"files", pathList({photo, slide2})}}),
        // A folder named where a file belongs fails the file test.
        source("image_source", "Folder as image", {{"file", folder}}),
        source("browser_source", "Web", {{"url", "https://example.com"}}),
        source("text_gdiplus", "Title", {{"text", "Hello"}}),
    };
    const QJsonArray transitions{
        QJsonObject{{"id", "fade_transition"}, {"name", "Fade"}, {"settings", QJsonObject{}}},
        stinger("Wipe", sting),
    };
    const Catalogue c = catalogueOf(obsFile(sources, transitions));

    const QList<TSource> expected{
        row("Logo", "image_source", logo, "Main, Outro", false, true, ItemIcon::PNG),
        row("Clip", "ffmpeg_source", clip, "Main", false, false, ItemIcon::Status404),
        row("Music", "vlc_source", song, "Main", false, true, ItemIcon::MP3),
        row("Music", "vlc_source", folder, "Main", true, true, ItemIcon::StatusDir),
        row("Music", "vlc_source", goneFolder, "Main", false, false, ItemIcon::Status404),
        row("Slides", "slideshow", photo, "Outro", false, true, ItemIcon::None),
        row("Slides", "slideshow", slide2, "Outro", false, false, ItemIcon::Status404),
        row("Folder as image", "image_source", folder, "", false, false, ItemIcon::Status404),
        row("Wipe", "obs_stinger_transition", sting, "* not applicable *", false, true,
            ItemIcon::WEBM),
    };
    EXPECT_EQ(rowsOf(c), expected);
    EXPECT_EQ(c.ErrorCount(), 4);
    EXPECT_EQ(c.CollectionName, QStringLiteral("Show"));
}

TEST(SourceAnalysis, EmptyOrMissingPathsGiveNoRow)
{
    struct Case
    {
        const char *what;
        QJsonObject source;
    };
    const Case cases[] = {
        {"empty image file", source("image_source", "A", {{"file", ""}})},
        {"image without file", source("image_source", "A", {{"unload", false}})},
        {"image without settings", QJsonObject{{"id", "image_source"}, {"name", "A"}}},
        {"empty media file", source("ffmpeg_source", "A", {{"local_file", ""}})},
        {"playlist missing", source("vlc_source", "A", {{"loop", true}})},
        {"playlist not a list", source("vlc_source", "A", {{"playlist", "C:/a.mp4"}})},
        {"playlist of empty values", source("vlc_source", "A", {{"playlist", pathList({"", ""})}})},
        {"playlist elements without value",
         source("vlc_source", "A", {{"playlist", QJsonArray{QJsonObject{{"hidden", false}}, 7}}})},
        {"files not a list", source("slideshow", "A", {{"files", QJsonObject{}}})},
        {"id differs in case", source("Image_Source", "A", {{"file", "C:/a.png"}})},
        {"source is no object", QJsonObject{{"id", "slideshow"}, {"settings", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonArray transitions{stinger("Empty stinger", ""),
                                     QJsonObject{{"id", "cut_transition"}, {"name", "Cut"}}};
        const AnalysisOutcome outcome = analyse(obsFile({c.source}, transitions));
        ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.catalogue.SourceCount(), 0);
        EXPECT_EQ(statusLineFor(outcome).text, QStringLiteral("All media files verified"));
    }
}

// Older versions write indented JSON and may leave keys out.
TEST(SourceAnalysis, OlderIndentedFilesWithMissingKeysAreRead)
{
    test::TempFolder dir;
    const QByteArray logo = dir.write("logo.png", "png").toUtf8();
    const QByteArray text = "{\n    \"name\": \"Old\",\n    \"sources\": [\n"
                            "        {\n            \"id\": \"image_source\",\n"
                            "            \"settings\": {\n                \"file\": \"" +
                            logo +
                            "\"\n            }\n        },\n"
                            "        {\n            \"id\": \"ffmpeg_source\"\n        }\n"
                            "    ],\n    \"transitions\": []\n}\n";
    const Catalogue c = catalogueOf(text);
    ASSERT_EQ(c.SourceCount(), 1);
    EXPECT_EQ(c.SourceList[1].Name, QString());
    EXPECT_TRUE(c.SourceList[1].Valid);
}

TEST(SourceAnalysis, RepeatedPathsStaySeparateRows)
{
    test::TempFolder dir;
    const QString missing = dir.filePath("gone.png");
    const QString song = dir.write("song.wav", "wav");
    const Catalogue c = catalogueOf(
        obsFile({source("image_source", "One", {{"file", missing}}),
                 source("image_source", "Two", {{"file", missing}}),
                 source("vlc_source", "Twice", {{"playlist", pathList({song, song})}})}));
    ASSERT_EQ(c.SourceCount(), 4);
    EXPECT_EQ(c.SourceList[3], c.SourceList[4]);
    EXPECT_EQ(c.SourceList[4].Icon, ItemIcon::WAV);
    EXPECT_EQ(c.ErrorCount(), 2);
}

TEST(SourceAnalysis, EveryElementOfALongFileListIsChecked)
{
    test::TempFolder dir;
    QStringList paths;
    for (int i = 0; i < 1004; ++i)
        paths << dir.write(QStringLiteral("img%1.png").arg(i), "png");
    paths << dir.filePath("last-one-missing.png");
    const Catalogue c =
        catalogueOf(obsFile({source("slideshow", "Long", {{"files", pathList(paths)}})}));
    ASSERT_EQ(c.SourceCount(), 1005);
    EXPECT_EQ(c.SourceList[1001].OBSPath, paths[1000]);
    EXPECT_EQ(c.SourceList[1005].OBSPath, paths[1004]);
    EXPECT_FALSE(c.SourceList[1005].Valid);
    EXPECT_EQ(c.ErrorCount(), 1);
}

// Media that OBS takes from the network names no file, even when an old local
// path is still stored beside it.
TEST(SourceAnalysis, NetworkMediaGivesNoRow)
{
    test::TempFolder dir;
    const QString clip = dir.write("clip.mov", "mov");
    const QString stale = dir.filePath("old-missing.mp4");
    const QJsonArray sources{
        source("ffmpeg_source", "Stream",
               {{"input", "rtmp://host/live"}, {"is_local_file", false}, {"local_file", stale}}),
        source("ffmpeg_source", "Local", {{"is_local_file", true}, {"local_file", clip}}),
        source("ffmpeg_source", "No flag", {{"local_file", clip}}),
        source("vlc_source", "Mixed",
               {{"playlist",
                 pathList({"rtsp://host/live", clip, "https://host/a.m3u8", "http://h/x.mp4"})}}),
    };
    const Catalogue c = catalogueOf(obsFile(sources));
    ASSERT_EQ(c.SourceCount(), 3);
    EXPECT_EQ(c.SourceList[1].Name, QStringLiteral("Local"));
    EXPECT_EQ(c.SourceList[2].Name, QStringLiteral("No flag"));
    EXPECT_EQ(c.SourceList[3].Name, QStringLiteral("Mixed"));
    EXPECT_EQ(c.SourceList[3].Icon, ItemIcon::MOV);
    EXPECT_EQ(c.ErrorCount(), 0);
}

TEST(SourceAnalysis, IconsFollowTheUpperCasedExtension)
{
    struct Case
    {
        const char *file;
        ItemIcon icon;
    };
    const Case cases[] = {
        {"logo.png", ItemIcon::PNG}, {"photo.jpeg", ItemIcon::None},  {"song.flac", ItemIcon::None},
        {"CLIP.Mp4", ItemIcon::MP4}, {"phone.3gp", ItemIcon::GP3},    {"feed.ts", ItemIcon::TS},
        {"art.tga", ItemIcon::TGA},  {"noextension", ItemIcon::None}, {"v.1.webm", ItemIcon::WEBM},
        {"a.wma", ItemIcon::WMA},    {"b.ac3", ItemIcon::AC3},        {"c.ogg", ItemIcon::OGG},
    };
    test::TempFolder dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.write(QString::fromUtf8(c.file), "x");
        const Catalogue catalogue =
            catalogueOf(obsFile({source("image_source", "A", {{"file", path}})}));
        ASSERT_EQ(catalogue.SourceCount(), 1);
        EXPECT_TRUE(catalogue.SourceList[1].Valid);
        EXPECT_EQ(catalogue.SourceList[1].Icon, c.icon);
    }
}

// A source and a stinger both named Bär, showing a file in a folder named
// Bär, in a file without a mark (as OBS writes it) and with one.
TEST(SourceAnalysis, NamesAndPathsOutsideAsciiArriveAsRealLetters)
{
    const QString bar = QStringLiteral("B\u00e4r");
    test::TempFolder dir;
    const QString logo = dir.write(bar + "/" + bar + ".png", "png");
    const QString sting = dir.write(bar + "/sting.mp4", "mp4");
    const QByteArray utf8 =
        obsFile({scene("Main", {bar}), source("image_source", bar, {{"file", logo}})},
                {stinger(bar, sting)}, QStringLiteral("Show ") + bar);
    ASSERT_TRUE(utf8.contains("B\xC3\xA4r")); // raw UTF-8, not \u escapes

    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString heldPath;       // OBSPath: the path as the held text has it
        QString collectionName; // as read: unrepaired
    };
    const QString heldLogo = QString(logo).replace(bar, QStringLiteral("B\u00c3\u00a4r"));
    const Case cases[] = {
        {"UTF-8 without mark", utf8, heldLogo, QStringLiteral("Show B\u00c3\u00a4r")},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8, logo, QStringLiteral("Show ") + bar},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue catalogue = catalogueOf(c.bytes);
        ASSERT_EQ(catalogue.SourceCount(), 2);
        const TSource &image = catalogue.SourceList[1];
        const TSource &transition = catalogue.SourceList[2];
        EXPECT_EQ(image.Name, bar);
        EXPECT_EQ(image.Scenes, QStringLiteral("Main"));
        EXPECT_EQ(image.Filename, QDir::toNativeSeparators(logo));
        EXPECT_EQ(image.OBSPath, c.heldPath);
        EXPECT_EQ(image.OBSFilePart, c.heldPath.mid(c.heldPath.lastIndexOf('/') + 1));
        EXPECT_TRUE(image.Valid);
        EXPECT_EQ(transition.Name, bar);
        EXPECT_TRUE(transition.Valid);
        EXPECT_EQ(catalogue.CollectionName, c.collectionName);
    }
}

TEST(SourceAnalysis, StatusLineCountsTheMissingItems)
{
    struct Case
    {
        int missing;
        const char *text;
        StatusLine::Verdict verdict;
    };
    const Case cases[] = {
        {0, "All media files verified", StatusLine::Verdict::Verified},
        {1, "1 error found", StatusLine::Verdict::ItemsMissing},
        {3, "3 errors found", StatusLine::Verdict::ItemsMissing},
    };
    test::TempFolder dir;
    const QString present = dir.write("present.png", "png");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        QStringList files{present};
        for (int i = 0; i < c.missing; ++i)
            files << dir.filePath(QStringLiteral("missing%1.png").arg(i));
        const StatusLine status = statusLineFor(
            analyse(obsFile({source("slideshow", "S", {{"files", pathList(files)}})})));
        EXPECT_EQ(status.text, QString::fromUtf8(c.text));
        EXPECT_EQ(status.verdict, c.verdict);
    }
}

// OBS on Linux names files by Linux paths; read in the Windows form they
// lead nowhere. Windows paths on Linux lead nowhere either.
TEST(SourceAnalysis, PathsAreTestedInTheHostForm)
{
    if (hostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "a host with Linux paths";
    test::TempFolder dir;
    const QString logo = dir.write("logo.png", "png");
    const QByteArray linuxPaths = obsFile({source("image_source", "A", {{"file", logo}})});
    const QByteArray windowsPaths =
        obsFile({source("image_source", "A", {{"file", "C:/Media/logo.png"}})});

    const TSource posix = catalogueOf(linuxPaths, PathStyle::Posix).SourceList[1];
    EXPECT_TRUE(posix.Valid);
    EXPECT_EQ(posix.Filename, logo);
    EXPECT_EQ(posix.OBSFilePart, QStringLiteral("logo.png"));

    const TSource asWindows = catalogueOf(linuxPaths, PathStyle::Windows).SourceList[1];
    EXPECT_FALSE(asWindows.Valid);
    EXPECT_EQ(asWindows.Filename, QString(logo).replace('/', '\\'));

    for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
        const TSource row = catalogueOf(windowsPaths, style).SourceList[1];
        EXPECT_FALSE(row.Valid);
        EXPECT_EQ(row.Icon, ItemIcon::Status404);
        EXPECT_EQ(row.OBSFilePart, QStringLiteral("logo.png"));
    }
}

TEST(SourceAnalysis, ReportsProgressPerCheckedPathAndStopsWhenCancelled)
{
    test::TempFolder dir;
    QJsonArray sources;
    for (int i = 0; i < 3; ++i) {
        const QString logo = dir.write(QStringLiteral("logo%1.png").arg(i), "png");
        sources.append(source("image_source", QStringLiteral("S%1").arg(i), {{"file", logo}}));
    }
    const QString wipe = dir.write("wipe.webm", "webm");
    const QByteArray bytes = obsFile(sources, {stinger("W", wipe), stinger("X", wipe)});

    QList<QPair<int, int>> calls;
    AnalysisControl control;
    control.progress = [&](int done, int total) { calls.append({done, total}); };
    ASSERT_TRUE(analyse(bytes, kHost, control).ok());
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.back(), (QPair<int, int>{4, 4})); // four distinct paths

    calls.clear();
    control.cancelRequested = [] { return true; };
    const AnalysisOutcome outcome = analyse(bytes, kHost, control);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.catalogue, Catalogue());
    EXPECT_EQ(statusLineFor(outcome).text, QStringLiteral("Analysis cancelled"));
}

// Each distinct path is looked at once, however many rows name it, and the
// answers fill the rows in their order. A path the disk does not answer in
// time is a missing row that says so.
TEST(SourceAnalysis, ChecksEachDistinctPathOnceAndGivesUpOnASilentDisk)
{
    for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
        SCOPED_TRACE(int(style));
        const QString root =
            style == PathStyle::Windows ? QStringLiteral("D:/show/") : QStringLiteral("/show/");
        const QString logo = root + "logo.png", loops = root + "loops", hang = root + "hang.mp4";
        QJsonArray sources;
        for (int i = 0; i < 4; ++i)
            sources.append(source("image_source", QStringLiteral("S%1").arg(i), {{"file", logo}}));
        sources.append(
            source("vlc_source", "Music", {{"playlist", pathList({loops, logo, loops, hang})}}));
        const QByteArray bytes = obsFile(sources, {stinger("W", hang)});

        QMap<QString, int> calls;
        std::mutex callsMutex;
        const auto gate = std::make_shared<std::promise<void>>();
        const std::shared_future<void> opened = gate->get_future().share();
        AnalysisControl control;
        control.pathChecks = {4, std::chrono::milliseconds(100)};
        control.presence = [&, opened](const std::u16string &path) {
            const QString name = QString::fromStdU16String(path);
            {
                std::lock_guard<std::mutex> lock(callsMutex);
                ++calls[name];
            }
            if (name.endsWith("hang.mp4")) {
                opened.wait(); // an unreachable share
                return platform::Presence::Missing;
            }
            return name.endsWith("loops") ? platform::Presence::Folder : platform::Presence::File;
        };
        const AnalysisOutcome outcome = analyse(bytes, style, control);
        gate->set_value();
        ASSERT_TRUE(outcome.ok());
        std::lock_guard<std::mutex> lock(callsMutex);
        EXPECT_EQ(calls.size(), 3);
        for (const int n : calls)
            EXPECT_EQ(n, 1);

        const Catalogue &c = outcome.catalogue;
        ASSERT_EQ(c.SourceCount(), 9);
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(c.SourceList[i].Valid);
        EXPECT_TRUE(c.SourceList[5].IsDirectory);
        EXPECT_EQ(c.SourceList[5].Icon, ItemIcon::StatusDir);
        EXPECT_EQ(c.SourceList[6].Icon, ItemIcon::PNG);
        EXPECT_EQ(c.SourceList[7], c.SourceList[5]);
        for (const int missing : {8, 9}) {
            EXPECT_FALSE(c.SourceList[missing].Valid);
            EXPECT_TRUE(c.SourceList[missing].NoAnswer);
            EXPECT_EQ(c.SourceList[missing].Icon, ItemIcon::Status404);
        }
        EXPECT_FALSE(c.SourceList[1].NoAnswer);
        EXPECT_EQ(statusLineFor(outcome).text, QStringLiteral("2 errors found"));
    }
}

// The window shows one analysis after another; nothing of the first stays.
TEST(SourceAnalysis, ASecondAnalysisStartsFromRowOne)
{
    test::TempFolder dir;
    const QString logo = dir.write("logo.png", "png");
    Catalogue c =
        catalogueOf(obsFile({source("image_source", "Gone", {{"file", dir.filePath("x.png")}})}));
    ASSERT_EQ(c.ErrorCount(), 1);
    const QByteArray second = obsFile({source("image_source", "Logo", {{"file", logo}})});
    const std::optional<JsonDocument> doc =
        JsonDocument::parse(QString::fromUtf8(second), TextEncoding::Utf8Bom);
    ASSERT_TRUE(doc);
    ProcessSourcesAndStingers(*doc, TextEncoding::Utf8Bom, kHost, SceneAssociation(c), c);
    ASSERT_EQ(c.SourceCount(), 1);
    EXPECT_EQ(c.SourceList[1].Name, QStringLiteral("Logo"));
    EXPECT_EQ(c.ErrorCount(), 0);
}
