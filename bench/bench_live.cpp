// The live check of a running collection of 500 inputs (images and media,
// a tenth of them with a mask filter) against a stand-in OBS Studio on
// loopback: connect, read every input's settings and filters, analyse. Beside
// it, the open of the same collection from its file, as OBS Studio writes it. Goal: the live check
// within 3 times the file's. The stand-in answers from a thread of its own,
// as OBS Studio answers from a process of its own: its work is not the
// check's.
#include "analysis/CollectionAnalysis.h"
#include "live/LiveSession.h"
#include "support/FakeObs.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace tessary;
using namespace tessary::test;

namespace {

constexpr int kInputs = 500;

// The collection as OBS Studio saves it: indented, and each source with the
// members OBS Studio writes for every source beside its settings (the live
// check asks for none of them).
QByteArray asObsSavesIt(QJsonObject collection)
{
    QJsonArray sources = collection.value(QStringLiteral("sources")).toArray();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QJsonObject source = sources.at(i).toObject();
        const QJsonObject usual{
            {"balance", 0.5},
            {"deinterlace_field_order", 0},
            {"deinterlace_mode", 0},
            {"enabled", true},
            {"flags", 0},
            {"hotkeys", QJsonObject{}},
            {"mixers", 255},
            {"monitoring_type", 0},
            {"muted", false},
            {"prev_ver", 486539266},
            {"private_settings", QJsonObject{}},
            {"push-to-mute", false},
            {"push-to-mute-delay", 0},
            {"push-to-talk", false},
            {"push-to-talk-delay", 0},
            {"sync", 0},
            {"volume", 1.0},
            {"uuid",
             QStringLiteral("6f1d2c3b-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))}};
        for (auto member = usual.begin(); member != usual.end(); ++member)
            source.insert(member.key(), member.value());
        sources[i] = source;
    }
    collection.insert(QStringLiteral("sources"), sources);
    return QJsonDocument(collection).toJson(QJsonDocument::Indented);
}

struct RunningShow
{
    TempFolder disk;
    QThread obsThread;
    FakeObs *obs = new FakeObs; // deleted in its thread as that ends
    quint16 port = 0;
    QString password = QStringLiteral("bench");
    QString file;     // as OBS Studio saves it
    QString bareFile; // only the values the live check reads

    RunningShow()
    {
        obs->password = password;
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
            obs->inputs << input;
        }
        LiveSnapshot snapshot;
        snapshot.collectionName = QStringLiteral("Show");
        for (const FakeObs::Input &i : std::as_const(obs->inputs)) {
            LiveInput input{i.name, i.kind, i.kind, i.settings, {}};
            for (const auto &f : i.filters)
                input.filters.append({f.first, f.second.first, f.second.second});
            snapshot.inputs << input;
        }
        file = disk.write(QStringLiteral("Show.json"), asObsSavesIt(collectionJsonOf(snapshot)));
        bareFile =
            disk.write(QStringLiteral("Bare.json"),
                       QJsonDocument(collectionJsonOf(snapshot)).toJson(QJsonDocument::Compact));
        port = obs->port();
        obs->moveToThread(&obsThread);
        QObject::connect(&obsThread, &QThread::finished, obs, &QObject::deleteLater);
        obsThread.setObjectName(QStringLiteral("stand-in OBS"));
        obsThread.start();
    }

    ~RunningShow()
    {
        obsThread.quit();
        obsThread.wait();
    }
};

void liveCheck(benchmark::State &state, const RunningShow &s)
{
    for (auto _ : state) {
        ObsConnection connection;
        ObsEndpoint endpoint;
        endpoint.port = s.port;
        endpoint.password = s.password;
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
    // What the message size limit of the connection is measured against:
    // the largest message the stand-in sent for this show.
    state.counters["largest_message_bytes"] = double(s.obs->largestSent);
}

void fileCheck(benchmark::State &state, const QString &file)
{
    for (auto _ : state) {
        const OpenedCollection opened = openCollection(file);
        if (opened.analysis.catalogue.SourceCount() != kInputs + kInputs / 10)
            throw std::runtime_error("the file check found other rows");
        benchmark::DoNotOptimize(opened);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made once, and gone (its thread ended) before the application.
    const RunningShow show;
    benchmark::RegisterBenchmark("BM_LiveCheck", [&show](benchmark::State &state) {
        liveCheck(state, show);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FileCheck", [&show](benchmark::State &state) {
        fileCheck(state, show.file);
    })->Unit(benchmark::kMillisecond);
    // The same values alone, compact: less than any file OBS Studio writes.
    benchmark::RegisterBenchmark("BM_FileCheck_BareValues", [&show](benchmark::State &state) {
        fileCheck(state, show.bareFile);
    })->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
