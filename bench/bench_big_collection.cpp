// A long-running show: a 9.9 MB collection of 5,013 rows (4,000 images,
// 1,000 media files, 13 stingers, every file on local disk) and 1,250
// scenes of 200 items each, in the one-line shape OBS Studio writes. Opened,
// analysed and reported in this process.
//
// bench_big_collection --write-collection FOLDER writes the collection and
// its files into FOLDER and ends, so that whole programs can be timed on it
// (tessary-cli report FOLDER/Big.json beside other JSON readers).
#include "analysis/CollectionAnalysis.h"
#include "analysis/JsonDocument.h"
#include "report/AnalysisReport.h"
#include "support/ObsCollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace tessary;
using namespace tessary::test;

namespace {

constexpr int kImages = 4000;
constexpr int kMedia = 1000;
constexpr int kStingers = 13;
constexpr int kScenes = 1250;
constexpr int kItemsPerScene = 200;

QString touch(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    return path;
}

// Writes the collection and its media into folder; gives the collection's path.
QString writeBigCollection(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("media"));
    const QString media = folder + QStringLiteral("/media");
    QJsonArray sources;
    QStringList names;
    for (int i = 0; i < kImages; ++i) {
        names << QStringLiteral("Image %1").arg(i);
        sources.append(source("image_source", names.last(),
                              {{"file", touch(media, QStringLiteral("picture%1.png").arg(i))},
                               {"unload", false},
                               {"linear_alpha", true}}));
    }
    for (int i = 0; i < kMedia; ++i) {
        names << QStringLiteral("Media %1").arg(i);
        sources.append(source("ffmpeg_source", names.last(),
                              {{"is_local_file", true},
                               {"local_file", touch(media, QStringLiteral("clip%1.mp4").arg(i))},
                               {"looping", true},
                               {"restart_on_activate", true}}));
    }
    for (int s = 0; s < kScenes; ++s) {
        QStringList items;
        for (int k = 0; k < kItemsPerScene; ++k)
            items << names[(s * 37 + k * 13) % names.size()];
        sources.append(scene(QStringLiteral("Scene %1").arg(s), items));
    }
    QJsonArray transitions;
    for (int i = 0; i < kStingers; ++i)
        transitions.append(stinger(QStringLiteral("Stinger %1").arg(i),
                                   touch(media, QStringLiteral("wipe%1.webm").arg(i))));
    const QString path = folder + QStringLiteral("/Big.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(obsFile(sources, transitions, "Big show", "Scene 0")) < 0)
        std::abort();
    return path;
}

class BigCollection
{
public:
    BigCollection() : m_path(writeBigCollection(m_dir.path())) {}
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const BigCollection &bigCollection()
{
    static const BigCollection collection;
    return collection;
}

// What tessary-cli report does: read, decode, analyse, write the report.
void BM_ReportOfBigCollection(benchmark::State &state)
{
    const QString path = bigCollection().path();
    int rows = 0;
    qint64 reportBytes = 0;
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(path);
        rows = opened.analysis.catalogue.SourceCount();
        reportBytes = 0;
        WriteReport(opened.analysis.catalogue, path, opened.JSONfile.form(), hostPathStyle(),
                    [&reportBytes](const QString &line) { reportBytes += line.size() + 1; });
    }
    if (rows != kImages + kMedia + kStingers)
        state.SkipWithError("the analysis did not find every row");
    state.counters["rows"] = rows;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["report_chars"] = double(reportBytes);
}
BENCHMARK(BM_ReportOfBigCollection)->Unit(benchmark::kMillisecond);

// The reading alone: the held text parsed into the document the analyses walk.
void BM_ParseBigCollection(benchmark::State &state)
{
    const LoadOutcome load = loadCollectionFile(bigCollection().path());
    for (auto _ : state) {
        const std::optional<JsonDocument> doc =
            JsonDocument::parse(load.JSONfile.text(), load.JSONfile.form());
        if (!doc)
            state.SkipWithError("the collection did not parse");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * load.JSONfile.text().size());
}
BENCHMARK(BM_ParseBigCollection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-collection") == 0) {
        std::printf("%s\n", qPrintable(writeBigCollection(QString::fromLocal8Bit(argv[2]))));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
