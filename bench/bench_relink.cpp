// Finding missing files again: a search of a tree of 100,000 files in 5,000
// folders for 1,000 missing names, beside find(1) over the same tree in the
// same run. Run: build/bench/bench_relink
#include "relink/MissingFileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace tessary;

namespace {

// The search check below expects the product of these two, 5000 * 20 = 100,000 files, so a change
// here moves the expected count with it.
constexpr int kFolders = 5000;
constexpr int kFilesPerFolder = 20;
constexpr int kMissing = 1000;

// Built once: 50 top folders of 100 folders each, 20 empty files in each.
QString tree()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tessary-bench-relink-XXXXXX"));
    // The initialiser of a static runs a single time, so whichever benchmark calls first builds
    // the tree and the other reuses it. The folder must be declared before this, as the lambda
    // writes into it.
    static const bool built = [] {
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = dir.filePath(QStringLiteral("top%1/show%2").arg(f / 100).arg(f));
            QDir().mkpath(folder);
            for (int n = 0; n < kFilesPerFolder; ++n) {
                const QByteArray name =
                    QFile::encodeName(folder + QStringLiteral("/clip%1-%2.mp4").arg(f).arg(n));
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0)
                    std::abort();
                ::close(fd);
            }
        }
        return true;
    }();
    (void)built;
    return dir.path();
}

QVector<MissingItem> missingItems()
{
    QVector<MissingItem> missing;
    for (int i = 0; i < kMissing; ++i) {
        // 37 shares no factor with 5000, so the 1000 items fall in 1000 different folders. Item
        // 136 gives 5032 % 5000 = 32 and 136 % 20 = 16: clip32-16.mp4, a name the tree holds once,
        // under another path.
        const int f = (i * 37) % kFolders;
        missing.push_back(
            {QStringLiteral("D:/Stream/show%1/clip%1-%2.mp4").arg(f).arg(i % 20), ItemKind::File});
    }
    return missing;
}

void BM_SearchMissing(benchmark::State &state)
{
    const QString root = tree();
    const QVector<MissingItem> missing = missingItems();
    for (auto _ : state) {
        const SearchOutcome outcome = searchMissing(missing, {root}, SearchOptions());
        // A search that stopped early would look fast, so a run counts only if it saw the whole
        // tree.
        if (outcome.files != quint64(kFolders * kFilesPerFolder))
            state.SkipWithError("not every file was seen");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_SearchMissing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindOverTheSameTree(benchmark::State &state)
{
    // Calling tree() here keeps the building out of the timed loop. The pattern matches one file
    // per folder, as clip7-13.mp4 has no "-3" before its ending.
    const QByteArray command =
        "find '" + QFile::encodeName(tree()) + "' -name 'clip*-3.mp4' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("find failed");
    }
}
// Wall time, because find works in a child process whose CPU time is not counted as this one's.
BENCHMARK(BM_FindOverTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
