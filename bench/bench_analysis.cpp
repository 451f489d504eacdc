// The headless open of a large collection: 5000 rows whose files and folders
// all exist on local disk, and 500 scenes of 10 items each.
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
constexpr int kRows = kImages + kMedia + kPlaylists * 5 + kSlideshows * 10 + kStingers;
static_assert(kRows == 5000);
constexpr int kScenes = 500;
constexpr int kItemsPerScene = 10;

// The generated collection, written once in OBS Studio 29's shape.
class LargeCollection
{
public:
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
    QString file(const QString &name) { return m_dir.write(name, QByteArray()); }

    test::TempFolder m_dir;
    QString m_path;
};

const LargeCollection &largeCollection()
{
    static const LargeCollection collection;
    return collection;
}

// The whole open-and-analyse without a window, up to the status line.
void BM_OpenCollection(benchmark::State &state)
{
    const QString &path = largeCollection().path();
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(path);
        const StatusLine status = statusLineFor(opened.analysis);
        if (opened.analysis.catalogue.SourceCount() != kRows ||
            status.text != QStringLiteral("All media files verified"))
            throw std::runtime_error("the generated collection did not analyse cleanly");
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond);

// Reading the file and building the scene catalogue, without the disk tests.
void BM_LoadAndCatalogue(benchmark::State &state)
{
    const QString &path = largeCollection().path();
    for (auto _ : state) {
        const LoadOutcome load = loadCollectionFile(path);
        const std::optional<JsonDocument> doc = JsonDocument::parse(load.JSONfile.text());
        Catalogue catalogue;
        PreProcessScenes(*doc, load.JSONfile.encoding(), catalogue);
        const SceneAssociation association(catalogue);
        if (catalogue.SceneCount() != kScenes)
            throw std::runtime_error("the generated collection lost scenes");
        benchmark::DoNotOptimize(association);
    }
}
BENCHMARK(BM_LoadAndCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
