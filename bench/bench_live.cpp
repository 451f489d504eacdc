// The live check of a running collection of 500 inputs (images and media,
// a tenth of them with a mask filter) against a stand-in OBS Studio on
// loopback: connect, read every input's settings and filters, analyse. Beside
// it, the open of the same collection from its file. Goal: the live check
// within 3 times the file's.
#include "analysis/CollectionAnalysis.h"
#include "live/LiveSession.h"
#include "support/FakeObs.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace tessary;
using namespace tessary::test;

namespace {

constexpr int kInputs = 500;

struct RunningShow
{
    TempFolder disk;
    FakeObs obs;
    QString file;

    RunningShow()
    {
        obs.password = QStringLiteral("bench");
        for (int i = 0; i < kInputs; ++i) {
            FakeObs::Input input;
            input.name = QStringLiteral("Input %1").arg(i);
            if (i % 2 == 0) {
                input.kind = QStringLiteral("image_source");
                input.settings = {
                    {"file", disk.write(QStringLiteral("images/p%1.png").arg(i), "png")}};
            } else {
                input.kind = QStringLiteral("ffmpeg_source");
                input.settings = {
                    {"is_local_file", true},
                    {"local_file", disk.write(QStringLiteral("media/c%1.mp4").arg(i), "mp4")}};
            }
            if (i % 10 == 0)
                input.filters.append(
                    {QStringLiteral("Mask"),
                     {QStringLiteral("mask_filter_v2"),
                      QJsonObject{{"image_path",
                                   disk.write(QStringLiteral("masks/m%1.png").arg(i), "png")}}}});
            obs.inputs << input;
        }
        LiveSnapshot snapshot;
        snapshot.collectionName = QStringLiteral("Show");
        for (const FakeObs::Input &i : std::as_const(obs.inputs)) {
            LiveInput input{i.name, i.kind, i.kind, i.settings, {}};
            for (const auto &f : i.filters)
                input.filters.append({f.first, f.second.first, f.second.second});
            snapshot.inputs << input;
        }
        file = disk.write(QStringLiteral("Show.json"),
                          QJsonDocument(collectionJsonOf(snapshot)).toJson(QJsonDocument::Compact));
    }
};

RunningShow &show()
{
    static RunningShow running;
    return running;
}

void BM_LiveCheck(benchmark::State &state)
{
    RunningShow &s = show();
    for (auto _ : state) {
        ObsConnection connection;
        ObsEndpoint endpoint;
        endpoint.port = s.obs.port();
        endpoint.password = s.obs.password;
        connection.connectTo(endpoint);
        LiveSession session(connection);
        LiveSnapshot snapshot;
        bool done = false;
        session.readSnapshot([&](const LiveSnapshot &read) {
            snapshot = read;
            done = true;
        });
        QEventLoop loop;
        while (!done)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (!snapshot.ok() || snapshot.inputs.size() != kInputs)
            throw std::runtime_error("the live check failed");
        const AnalysisOutcome analysis = analyseSnapshot(snapshot);
        if (analysis.catalogue.SourceCount() != kInputs + kInputs / 10 ||
            analysis.catalogue.ErrorCount() != 0)
            throw std::runtime_error("the live check found other rows");
        benchmark::DoNotOptimize(analysis);
    }
}
BENCHMARK(BM_LiveCheck)->Unit(benchmark::kMillisecond);

void BM_FileCheck(benchmark::State &state)
{
    RunningShow &s = show();
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(s.file);
        if (opened.analysis.catalogue.SourceCount() != kInputs + kInputs / 10)
            throw std::runtime_error("the file check found other rows");
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_FileCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
