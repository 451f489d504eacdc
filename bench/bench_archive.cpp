// Packing a 1 GiB bundle into one .zip file and extracting it again, beside
// `zip -0` and `unzip` on the same data in the same run. Both tools come
// from the zip and unzip packages; without them the benchmarks are skipped.
#include "migration/BundleArchive.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tessary;

namespace {

constexpr int kMediaFiles = 8;
constexpr qint64 kMediaSize = qint64(128) << 20; // 8 x 128 MiB = 1 GiB

// Written by a child process, so that the kernel's writeback throttling of
// the gigabyte does not fall on the process that is timed afterwards.
void writeFiles(const QStringList &paths, qint64 size)
{
    std::vector<QByteArray> names;
    for (const QString &path : paths)
        names.push_back(QFile::encodeName(path));
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        std::vector<char> block(1 << 20);
        unsigned state = 12345;
        for (char &c : block) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 16);
        }
        for (const QByteArray &name : names) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                ::_exit(1);
            for (qint64 left = size; left > 0; left -= qint64(block.size())) {
                const auto piece = std::size_t(std::min<qint64>(left, qint64(block.size())));
                if (::write(fd, block.data(), piece) != ssize_t(piece))
                    ::_exit(1);
                block[piece % block.size()]++; // no two blocks alike
            }
            ::close(fd);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

void runShell(const QString &command)
{
    if (std::system(command.toLocal8Bit().constData()) != 0)
        std::abort();
}

QString quoted(const QString &path)
{
    return u'\'' + path + u'\'';
}

// One temporary folder for the whole run, removed at its end.
QTemporaryDir &workFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tessary-bench-zip-XXXXXX"));
    return dir;
}

QString bundle()
{
    const QString root = workFolder().filePath(QStringLiteral("bundle"));
    if (!QDir(root).exists()) {
        QDir().mkpath(root + QStringLiteral("/media"));
        QStringList files;
        for (int i = 0; i < kMediaFiles; ++i)
            files << root + QStringLiteral("/media/clip%1.mp4").arg(i);
        writeFiles(files, kMediaSize);
        writeFiles({root + QStringLiteral("/Show (packed 2024.3.7.9.5.3).json")}, 4096);
    }
    return root;
}

QString packedBundle()
{
    const QString zip = workFolder().filePath(QStringLiteral("packed.zip"));
    if (!QFile::exists(zip) && !writeBundleArchive(bundle(), zip).ok())
        std::abort();
    return zip;
}

double timedRun(const std::function<void()> &prepare, const std::function<void()> &run)
{
    prepare();
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and the tool on the same data in every iteration, in alternating
// order; the iteration time is ours, the counters give both and our share
// of the tool's throughput.
void sideBySide(benchmark::State &state, const char *tool, const std::function<void()> &prepare,
                const std::function<void()> &ours, const std::function<void()> &theirs)
{
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        state.SkipWithError("zip and unzip are not installed");
        return;
    }
    timedRun(prepare, ours);
    timedRun(prepare, theirs);
    double oursTotal = 0;
    double theirsTotal = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime = 0;
        if (oursFirst) {
            oursTime = timedRun(prepare, ours);
            theirsTotal += timedRun(prepare, theirs);
        } else {
            theirsTotal += timedRun(prepare, theirs);
            oursTime = timedRun(prepare, ours);
        }
        oursFirst = !oursFirst;
        oursTotal += oursTime;
        state.SetIterationTime(oursTime);
    }
    const double n = double(state.iterations());
    state.counters["tessary_ms"] = oursTotal / n * 1000;
    state.counters[std::string(tool) + "_ms"] = theirsTotal / n * 1000;
    state.counters[std::string("share_of_") + tool] = theirsTotal / oursTotal;
    state.SetBytesProcessed(state.iterations() * kMediaFiles * kMediaSize);
}

void BM_PackOneGiB_BesideZip0(benchmark::State &state)
{
    const QString source = bundle();
    const QString zip = workFolder().filePath(QStringLiteral("out.zip"));
    sideBySide(
        state, "zip", [&] { QFile::remove(zip); },
        [&] {
            if (!writeBundleArchive(source, zip).ok())
                state.SkipWithError("packing failed");
        },
        [&] {
            runShell(QStringLiteral("cd ") + quoted(source) + QStringLiteral(" && zip -0 -q -r ") +
                     quoted(zip) + QStringLiteral(" ."));
        });
    QFile::remove(zip);
}

void BM_UnpackOneGiB_BesideUnzip(benchmark::State &state)
{
    const QString zip = packedBundle();
    const QString target = workFolder().filePath(QStringLiteral("unpacked"));
    sideBySide(
        state, "unzip", [&] { QDir(target).removeRecursively(); },
        [&] {
            if (!extractBundleArchive(zip, target, false).ok())
                state.SkipWithError("unpacking failed");
        },
        [&] {
            runShell(QStringLiteral("unzip -q ") + quoted(zip) + QStringLiteral(" -d ") +
                     quoted(target));
        });
    QDir(target).removeRecursively();
}

BENCHMARK(BM_PackOneGiB_BesideZip0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_UnpackOneGiB_BesideUnzip)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace

BENCHMARK_MAIN();
