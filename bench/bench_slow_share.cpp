// A collection on a slow network share: 5,000 rows whose every look at the
// disk first waits 2 ms, as a share answers each call. The analysis beside a
// plain checker that looks at the same distinct paths with 32 threads and the
// same wait, in the same run: their ratio is what the pooled checks cost
// over the least any checker can do. Counters: the calls each made.
#include "analysis/CollectionAnalysis.h"
#include "platform/PathChecks.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace tessary;
using namespace tessary::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kLatency = 2ms;
constexpr int kImages = 3500;   // each its own file
constexpr int kLogoUsers = 500; // one logo that 500 sources show
constexpr int kPlaylists = 200; // 4 songs and 1 folder each
static_assert(kImages + kLogoUsers + kPlaylists * 5 == 5000);

class ShareCollection
{
public:
    ShareCollection()
    {
        QJsonArray sources;
        const QString logo = m_dir.write("logo.png", QByteArray());
        for (int i = 0; i < kImages; ++i)
            sources.append(
                source("image_source", QStringLiteral("Image %1").arg(i),
                       {{"file", m_dir.write(QStringLiteral("images/picture%1.png").arg(i), {})}}));
        for (int i = 0; i < kLogoUsers; ++i)
            sources.append(
                source("image_source", QStringLiteral("Logo %1").arg(i), {{"file", logo}}));
        for (int i = 0; i < kPlaylists; ++i) {
            QStringList entries;
            for (int k = 0; k < 4; ++k)
                entries << m_dir.write(QStringLiteral("music/list%1/song%2.mp3").arg(i).arg(k), {});
            entries << m_dir.makeFolder(QStringLiteral("music/list%1/more").arg(i));
            sources.append(source("vlc_source", QStringLiteral("Playlist %1").arg(i),
                                  {{"playlist", pathList(entries)}}));
        }
        m_bytes = obsFile(sources);
    }

    const QByteArray &bytes() const { return m_bytes; }
    const TempFolder &folder() const { return m_dir; }

private:
    TempFolder m_dir;
    QByteArray m_bytes;
};

const ShareCollection &collection()
{
    static const ShareCollection c;
    return c;
}

// The distinct paths of the collection, in the plain checker's form.
std::vector<std::string> distinctPaths()
{
    std::vector<std::string> paths;
    const QString root = collection().folder().path();
    for (int i = 0; i < kImages; ++i)
        paths.push_back(QStringLiteral("%1/images/picture%2.png").arg(root).arg(i).toStdString());
    paths.push_back((root + "/logo.png").toStdString());
    for (int i = 0; i < kPlaylists; ++i) {
        for (int k = 0; k < 4; ++k)
            paths.push_back(
                QStringLiteral("%1/music/list%2/song%3.mp3").arg(root).arg(i).arg(k).toStdString());
        paths.push_back(QStringLiteral("%1/music/list%2/more").arg(root).arg(i).toStdString());
    }
    return paths;
}

// The yardstick: 32 threads taking the next path in turn, one look each
// after the same wait, nothing else. Gives how many were found.
int plainCheck(const std::vector<std::string> &paths)
{
    std::atomic<std::size_t> next{0};
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < paths.size(); i = next++) {
                std::this_thread::sleep_for(kLatency);
                struct stat info;
                if (::stat(paths[i].c_str(), &info) == 0)
                    ++found;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return found;
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the analysis and then the plain checker, so that the
// ratio is taken pair by pair on a machine whose speed drifts. The time is
// the analysis's; "ratio" the median of the pairs' ratios.
void BM_AnalysisVsPlainCheckerOnSlowShare(benchmark::State &state)
{
    const HeldText text = HeldText::fromFileBytes(collection().bytes());
    const std::vector<std::string> paths = distinctPaths();
    std::atomic<int> calls{0};
    AnalysisControl control;
    control.pathChecks.workers = int(state.range(0));
    const platform::PresenceCheck slow = platform::withLatency(platform::presenceOf, kLatency);
    control.presence = [&calls, slow](const std::u16string &path) {
        ++calls;
        return slow(path);
    };
    AnalysisOutcome outcome;
    int found = 0;
    std::vector<double> ratios;
    double plainTotal = 0;
    for (auto _ : state) {
        calls = 0;
        const double analysis =
            secondsOf([&] { outcome = analyseCollection(text, hostPathStyle(), control); });
        const double plain = secondsOf([&] { found = plainCheck(paths); });
        state.SetIterationTime(analysis);
        ratios.push_back(analysis / plain);
        plainTotal += plain;
    }
    if (outcome.catalogue.SourceCount() != 5000 || outcome.catalogue.ErrorCount() != 0 ||
        found != int(paths.size())) {
        state.SkipWithError("a checker did not see every path present");
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["plain_ms"] = 1000 * plainTotal / double(ratios.size());
    state.counters["rows"] = outcome.catalogue.SourceCount();
    state.counters["calls"] = calls.load();
    state.counters["distinct"] = double(paths.size());
}
BENCHMARK(BM_AnalysisVsPlainCheckerOnSlowShare)
    ->Arg(32)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
