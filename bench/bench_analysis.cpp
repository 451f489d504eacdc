// The headless open of a large collection: 5000 rows whose files and folders
// all exist on local disk, and 500 scenes of 10 items each. Once with the
// images, media, playlists, slide shows and stingers alone, once with every
// kind of reference mixed in, a quarter of the rows filters' files and the
// stingers of scene items.
#include "analysis/CollectionAnalysis.h"
#include "analysis/JsonDocument.h"
#include "analysis/ScenePrePass.h"
#include "analysis/StatusLine.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace tessary;
using namespace tessary::test;

namespace {

constexpr int kImages = 1400;
constexpr int kMedia = 1000;
constexpr int kPlaylists = 200;  // 4 files and 1 folder each
constexpr int kSlideshows = 150; // 10 pictures each
constexpr int kStingers = 100;
// Counts rows, not sources: a playlist gives five, its folder being a row like its four files, and
// a slide show ten, so 1400 + 1000 + 200 * 5 + 150 * 10 + 100 = 5000. BM_OpenCollection holds the
// analysis to this sum.
constexpr int kRows = kImages + kMedia + kPlaylists * 5 + kSlideshows * 10 + kStingers;
static_assert(kRows == 5000);
constexpr int kScenes = 500;
constexpr int kItemsPerScene = 10;

// The generated collection, written once in OBS Studio 29's shape.
class LargeCollection
{
public:
    // Each file or folder is created as its path goes into the JSON. Scenes come after the other
    // sources because they pick their items from the names gathered by then, and the collection
    // itself is written last.
    LargeCollection()
    {
        QJsonArray sources;
        QStringList names;
        auto add = [&](const QString &id, const QString &name, const QJsonObject &settings) {
            sources.append(source(id, name, settings));
            names << name;
        };
        for (int i = 0; i < kImages; ++i)
            add("image_source", QStringLiteral("Image %1").arg(i),
                {{"file", file(QStringLiteral("images/picture%1.png").arg(i))}});
        for (int i = 0; i < kMedia; ++i)
            add("ffmpeg_source", QStringLiteral("Media %1").arg(i),
                {{"is_local_file", true},
                 {"local_file", file(QStringLiteral("media/clip%1.mp4").arg(i))}});
        for (int i = 0; i < kPlaylists; ++i) {
            QStringList entries;
            for (int k = 0; k < 4; ++k)
                entries << file(QStringLiteral("music/list%1/song%2.mp3").arg(i).arg(k));
            entries << m_dir.makeFolder(QStringLiteral("music/list%1/more").arg(i));
            add("vlc_source", QStringLiteral("Playlist %1").arg(i),
                {{"playlist", pathList(entries)}});
        }
        for (int i = 0; i < kSlideshows; ++i) {
            QStringList pictures;
            for (int k = 0; k < 10; ++k)
                pictures << file(QStringLiteral("slides/show%1/slide%2.jpg").arg(i).arg(k));
            add("slideshow", QStringLiteral("Slides %1").arg(i), {{"files", pathList(pictures)}});
        }
        for (int s = 0; s < kScenes; ++s) {
            QJsonArray items;
            // The 5000 item slots run through the 2750 names (1400 + 1000 + 200 + 150) in order
            // and start over: Scene 0 shows names 0 to 9, and Scene 275 begins at 2750 % 2750 = 0
            // again. Every named source is therefore in at least one scene.
            for (int k = 0; k < kItemsPerScene; ++k)
                items.append(QJsonObject{{"name", names[(s * kItemsPerScene + k) % names.size()]},
                                         {"visible", true}});
            sources.append(source("scene", QStringLiteral("Scene %1").arg(s), {{"items", items}}));
        }
        QJsonArray transitions;
        for (int i = 0; i < kStingers; ++i)
            transitions.append(stinger(QStringLiteral("Stinger %1").arg(i),
                                       file(QStringLiteral("stingers/wipe%1.webm").arg(i))));
        m_path = m_dir.write("Large.json", obsFile(sources, transitions, "Large", "Scene 0"));
    }

    const QString &path() const { return m_path; }

private:
    // Creates an empty file and gives the path to put into the settings. No content is needed for
    // the status the benchmarks demand, "All media files verified".
    QString file(const QString &name) { return m_dir.write(name, QByteArray()); }

    test::TempFolder m_dir;
    QString m_path;
};

// Built on the first call and then shared, so that BM_OpenCollection and BM_LoadAndCatalogue use
// one set of files, and a run that selects neither writes none of them.
const LargeCollection &largeCollection()
{
    static const LargeCollection collection;
    return collection;
}

// The same size with every kind: 700 filters' files on images, 550 stingers
// of scene items (275 items shown and hidden by one), stingers with track
// mattes, pages, text files and scripts.
namespace mixed {
// These hide the outer counts of the same name only inside this namespace. Code outside has to
// write mixed::, since a bare kImages would still compile there and mean 1400 instead of 1000.
constexpr int kImages = 1000; // 700 of them with one filter file each
constexpr int kFiltered = 700;
constexpr int kMedia = 700;
constexpr int kPlaylists = 100;  // 4 files and 1 folder each
constexpr int kSlideshows = 100; // 10 pictures each
constexpr int kStingers = 100;   // a video and a track matte each
constexpr int kPages = 150;
constexpr int kGdiTexts = 100;
constexpr int kFreeTypeTexts = 50;
constexpr int kScripts = 50;
constexpr int kItemStingers = 275; // shown and hidden: two rows each
// 1000 + 700 + 700 + 100 * 5 + 100 * 10 + 100 * 2 + 150 + 100 + 50 + 50 + 275 * 2 = 5000, as many
// rows as the first collection has.
constexpr int kRows = kImages + kFiltered + kMedia + kPlaylists * 5 + kSlideshows * 10 +
                      kStingers * 2 + kPages + kGdiTexts + kFreeTypeTexts + kScripts +
                      kItemStingers * 2;
static_assert(kRows == 5000);
// Filter files and item stingers make 700 + 550 = 1250 rows, exactly a quarter; changing one count
// without balancing the others stops the build.
static_assert(kFiltered + kItemStingers * 2 == kRows / 4);
} // namespace mixed

class MixedCollection
{
public:
    MixedCollection()
    {
        QJsonArray sources;
        QStringList names;
        // Takes a finished object because an image must have its filters before it is added: the
        // array stores a copy, so later changes to the entry would not reach it. The name is read
        // back from the object for the scenes.
        auto add = [&](QJsonObject entry) {
            names << entry.value("name").toString();
            sources.append(entry);
        };
        const char *filterKinds[] = {"mask_filter", "clut_filter", "shader_filter"};
        for (int i = 0; i < mixed::kImages; ++i) {
            QJsonObject entry = source("image_source", QStringLiteral("Image %1").arg(i),
                                       {{"file", file(QStringLiteral("images/p%1.png").arg(i))}});
            // The first 700 images carry one filter each, its kind taken in turn by i % 3: image 0
            // gets a mask, 1 a clut, 2 a shader, 3 a mask again. That makes 234 mask, 233 clut and
            // 233 shader filters.
            if (i < mixed::kFiltered) {
                const QString kind = QString::fromUtf8(filterKinds[i % 3]);
                const QJsonObject settings =
                    kind == u"shader_filter"
                        ? QJsonObject{{"from_file", true},
                                      {"shader_file_name",
                                       file(QStringLiteral("shaders/s%1.shader").arg(i))}}
                        : QJsonObject{
                              {"image_path", file(QStringLiteral("filters/f%1.png").arg(i))}};
                entry.insert("filters",
                             QJsonArray{QJsonObject{
                                 {"id", kind}, {"name", "Filter"}, {"settings", settings}}});
            }
            add(entry);
        }
        for (int i = 0; i < mixed::kMedia; ++i)
            add(source("ffmpeg_source", QStringLiteral("Media %1").arg(i),
                       {{"is_local_file", true},
                        {"local_file", file(QStringLiteral("media/clip%1.mp4").arg(i))}}));
        for (int i = 0; i < mixed::kPlaylists; ++i) {
            QStringList entries;
            for (int k = 0; k < 4; ++k)
                entries << file(QStringLiteral("music/list%1/song%2.mp3").arg(i).arg(k));
            entries << m_dir.makeFolder(QStringLiteral("music/list%1/more").arg(i));
            add(source("vlc_source", QStringLiteral("Playlist %1").arg(i),
                       {{"playlist", pathList(entries)}}));
        }
        for (int i = 0; i < mixed::kSlideshows; ++i) {
            QStringList pictures;
            for (int k = 0; k < 10; ++k)
                pictures << file(QStringLiteral("slides/show%1/slide%2.jpg").arg(i).arg(k));
            add(source("slideshow", QStringLiteral("Slides %1").arg(i),
                       {{"files", pathList(pictures)}}));
        }
        for (int i = 0; i < mixed::kPages; ++i)
            add(source("browser_source", QStringLiteral("Page %1").arg(i),
                       {{"is_local_file", true},
                        {"local_file", file(QStringLiteral("pages/p%1.html").arg(i))}}));
        for (int i = 0; i < mixed::kGdiTexts; ++i)
            add(source("text_gdiplus", QStringLiteral("Text %1").arg(i),
                       {{"read_from_file", true},
                        {"file", file(QStringLiteral("texts/g%1.txt").arg(i))}}));
        for (int i = 0; i < mixed::kFreeTypeTexts; ++i)
            add(source("text_ft2_source", QStringLiteral("Caption %1").arg(i),
                       {{"from_file", true},
                        {"text_file", file(QStringLiteral("texts/f%1.txt").arg(i))}}));

        int itemStingers = 0;
        for (int s = 0; s < kScenes; ++s) {
            QJsonArray items;
            for (int k = 0; k < kItemsPerScene; ++k) {
                // Here 2200 names fill the 5000 slots, so each source appears at least twice, and
                // Scene 220 starts again at Image 0.
                QJsonObject item{{"name", names[(s * kItemsPerScene + k) % names.size()]},
                                 {"visible", true}};
                // Only a scene's first item can carry stingers, and it gets a pair with the same
                // number, so Scenes 0 to 274 use up the 275 and the remaining 225 scenes have
                // plain items.
                if (k == 0 && itemStingers < mixed::kItemStingers) {
                    const int n = itemStingers++;
                    item.insert("show_transition",
                                itemStinger(file(QStringLiteral("items/in%1.webm").arg(n))));
                    item.insert("hide_transition",
                                itemStinger(file(QStringLiteral("items/out%1.webm").arg(n))));
                }
                items.append(item);
            }
            sources.append(source("scene", QStringLiteral("Scene %1").arg(s), {{"items", items}}));
        }
        // With one such item per scene, kItemStingers can be at most kScenes, 500. A higher count
        // would leave fewer rows in the file than kRows promises, so it is stopped here before
        // anything is measured.
        if (itemStingers != mixed::kItemStingers)
            throw std::logic_error("too few scenes for the item stingers");

        QJsonArray transitions;
        for (int i = 0; i < mixed::kStingers; ++i) {
            QJsonObject wipe = stinger(QStringLiteral("Stinger %1").arg(i),
                                       file(QStringLiteral("stingers/wipe%1.webm").arg(i)));
            // This is a copy, so the matte keys are added to it and the whole object is put back
            // below; without that insert the stinger would keep its video alone and lose its
            // second row.
            QJsonObject settings = wipe.value("settings").toObject();
            settings.insert("track_matte_enabled", true);
            settings.insert("track_matte_layout", 2);
            settings.insert("track_matte_path",
                            file(QStringLiteral("stingers/matte%1.webm").arg(i)));
            wipe.insert("settings", settings);
            transitions.append(wipe);
        }
        QJsonArray scripts;
        for (int i = 0; i < mixed::kScripts; ++i)
            scripts.append(QJsonObject{{"path", file(QStringLiteral("scripts/s%1.lua").arg(i))},
                                       {"settings", QJsonObject{}}});

        // The call to obsFile passes no scripts, so its bytes are parsed back into an object and
        // the scripts are placed under modules before the file is written.
        QJsonObject root =
            QJsonDocument::fromJson(obsFile(sources, transitions, "Mixed", "Scene 0")).object();
        root.insert("modules", QJsonObject{{"scripts-tool", scripts}});
        m_path = m_dir.write("Mixed.json", QJsonDocument(root).toJson(QJsonDocument::Compact));
    }

    const QString &path() const { return m_path; }

private:
    QString file(const QString &name) { return m_dir.write(name, QByteArray()); }
    // An item's stinger holds its settings under "transition", unlike the entries of the
    // transitions array, which have them under "settings".
    static QJsonObject itemStinger(const QString &path)
    {
        return QJsonObject{{"duration", 300},
                           {"id", "obs_stinger_transition"},
                           {"name", "Item stinger"},
                           {"transition", QJsonObject{{"path", path}}}};
    }

    test::TempFolder m_dir;
    QString m_path;
};

const MixedCollection &mixedCollection()
{
    static const MixedCollection collection;
    return collection;
}

// The whole open-and-analyse without a window, up to the status line.
void BM_OpenCollection(benchmark::State &state)
{
    // Asked for before the loop, so that the first call's writing of thousands of files stays out
    // of the measured time.
    const QString &path = largeCollection().path();
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(path);
        const StatusLine status = statusLineFor(opened.analysis);
        // The count shows that no row was lost, the text that the files were found. A failure
        // throws, so no time is reported for an analysis that did less work.
        if (opened.analysis.catalogue.SourceCount() != kRows ||
            status.text != QStringLiteral("All media files verified"))
            throw std::runtime_error("the generated collection did not analyse cleanly");
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond);

// The same open of a collection with every kind of reference.
void BM_OpenMixedCollection(benchmark::State &state)
{
    const QString &path = mixedCollection().path();
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(path);
        const StatusLine status = statusLineFor(opened.analysis);
        // A kind of reference the analysis missed shows up here: without the 50 scripts, for
        // example, the count would be 4950 and the run would end.
        if (opened.analysis.catalogue.SourceCount() != mixed::kRows ||
            status.text != QStringLiteral("All media files verified"))
            throw std::runtime_error("the mixed collection did not analyse cleanly");
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_OpenMixedCollection)->Unit(benchmark::kMillisecond);

// Reading the file and building the scene catalogue, without the disk tests.
void BM_LoadAndCatalogue(benchmark::State &state)
{
    const QString &path = largeCollection().path();
    for (auto _ : state) {
        const LoadOutcome load = loadCollectionFile(path);
        const std::optional<JsonDocument> doc =
            JsonDocument::parse(load.JSONfile.text(), load.JSONfile.form());
        // Each round needs a new catalogue, since PreProcessScenes fills it; the association is
        // built from the filled one and so has to follow.
        Catalogue catalogue;
        PreProcessScenes(*doc, load.JSONfile.form(), catalogue);
        const SceneAssociation association(catalogue);
        if (catalogue.SceneCount() != kScenes)
            throw std::runtime_error("the generated collection lost scenes");
        benchmark::DoNotOptimize(association);
    }
}
BENCHMARK(BM_LoadAndCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
