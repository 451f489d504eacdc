// The migration's copies beside the system's cp on the same data in the same
// run, and the path rewriting of a large collection.
#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "analysis/JsonStringRewriter.h"
#include "migration/FileCopying.h"
#include "migration/MigrationCommand.h"
#include "support/ObsCollection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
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

class NullLog : public MigrationLog
{
public:
    void LogmeMig(const QString &) override {}
};

class NullClock : public platform::Clock
{
public:
    platform::LocalDateTime now() const override { return {2024, 3, 7, 9, 5, 3, 0}; }
};

// The data is written by a child process: the kernel throttles a process by
// the pages it dirtied itself, so writing gigabytes here would slow down our
// own copies later in the run while cp, a fresh process, would not pay.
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
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + 7);
        for (const QByteArray &name : names) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                ::_exit(1);
            for (qint64 left = size; left > 0; left -= qint64(block.size())) {
                const auto piece = std::size_t(std::min<qint64>(left, qint64(block.size())));
                if (::write(fd, block.data(), piece) != ssize_t(piece))
                    ::_exit(1);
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

// One temporary folder for the whole run: the data is made once.
QTemporaryDir &workFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tessary-bench-XXXXXX"));
    return dir;
}

constexpr qint64 kBigFile = qint64(1) << 30;
constexpr int kSmallFiles = 2000;
constexpr qint64 kSmallSize = 100 * 1024;

QString bigFile()
{
    const QString path = workFolder().filePath(QStringLiteral("big.bin"));
    if (!QFile::exists(path))
        writeFiles({path}, kBigFile);
    return path;
}

QString smallFilesRoot()
{
    const QString root = workFolder().filePath(QStringLiteral("small"));
    if (!QDir(root).exists()) {
        QDir().mkpath(root + QStringLiteral("/slides"));
        QDir().mkpath(root + QStringLiteral("/single"));
        QStringList files;
        for (int i = 0; i < kSmallFiles; ++i) {
            files << root + QStringLiteral("/slides/s%1.png").arg(i)
                  << root + QStringLiteral("/single/f%1.png").arg(i);
        }
        writeFiles(files, kSmallSize);
    }
    return root;
}

void freshTarget(const QString &target)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
}

// Seconds that run takes, started once the previous copy's writeback is done.
double timedRun(const std::function<void()> &prepare, const std::function<void()> &run)
{
    prepare();
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times ours and cp on the same data in every iteration, in alternating
// order so that neither always meets the other's writeback. The iteration
// time is ours; the counters give both and the share of cp's throughput.
void sideBySide(benchmark::State &state, const std::function<void()> &prepare,
                const std::function<void()> &ours, const std::function<void()> &cp)
{
    // One untimed run of each first: the first reads of freshly written data
    // cost several times a later one, whoever makes them.
    timedRun(prepare, ours);
    timedRun(prepare, cp);
    double oursTotal = 0;
    double cpTotal = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime = 0;
        if (oursFirst) {
            oursTime = timedRun(prepare, ours);
            cpTotal += timedRun(prepare, cp);
        } else {
            cpTotal += timedRun(prepare, cp);
            oursTime = timedRun(prepare, ours);
        }
        oursFirst = !oursFirst;
        oursTotal += oursTime;
        state.SetIterationTime(oursTime);
    }
    const double n = double(state.iterations());
    state.counters["tessary_ms"] = oursTotal / n * 1000;
    state.counters["cp_ms"] = cpTotal / n * 1000;
    state.counters["share_of_cp"] = cpTotal / oursTotal;
}

void BM_CopyBigFile_BesideCp(benchmark::State &state)
{
    const QString source = bigFile();
    const QString target = workFolder().filePath(QStringLiteral("big-copy.bin"));
    sideBySide(
        state, [&] { QFile::remove(target); },
        [&] {
            if (!CopySingleFile(source, target))
                state.SkipWithError("copy failed");
        },
        [&] { runShell(QStringLiteral("cp ") + quoted(source) + u' ' + quoted(target)); });
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

// A collection with a folder row of 2000 files and 2000 single-file rows.
MigrationInputs manyFilesCollection(const QString &root)
{
    const QString scenes = workFolder().filePath(QStringLiteral("scenes"));
    QDir().mkpath(scenes);
    MigrationInputs in;
    in.catalogue.CollectionName = QStringLiteral("Show");
    QString json = QStringLiteral("{\"name\": \"Show\", \"sources\": [");
    // Each path where the analysis reads a reference: only those are rewritten.
    const auto addRow = [&](const QString &path, const QString &part, bool folder) {
        TSource &row = in.catalogue.SourceList.add();
        row.Filename = row.OBSPath = path;
        row.OBSFilePart = part;
        row.Valid = true;
        row.IsDirectory = folder;
        row.SourceType = folder ? QStringLiteral("slideshow") : QStringLiteral("image_source");
        json += folder ? QStringLiteral("{\"id\": \"slideshow\", \"settings\": {\"files\": "
                                        "[{\"value\": \"%1\"}]}},")
                             .arg(path)
                       : QStringLiteral("{\"id\": \"image_source\", \"settings\": {\"file\": "
                                        "\"%1\"}},")
                             .arg(path);
    };
    addRow(root + QStringLiteral("/slides"), QStringLiteral("slides"), true);
    for (int i = 0; i < kSmallFiles; ++i)
        addRow(root + QStringLiteral("/single/f%1.png").arg(i), QStringLiteral("f%1.png").arg(i),
               false);
    json.chop(1);
    json += QStringLiteral("], \"transitions\": []}");
    in.JSONfile = HeldText(json, TextEncoding::Ansi);
    in.loadedFilePath = workFolder().filePath(QStringLiteral("show.json"));
    in.sceneCollectionFolder = scenes;
    in.style = PathStyle::Posix;
    return in;
}

MigrationPlan planFor(const QString &target, const QString &scenes)
{
    MigrationPlan plan;
    plan.targetFolder = target + u'/';
    plan.saveFolder = scenes;
    plan.migrationSuffix = QStringLiteral(" (migrated)");
    plan.newBaseName = QStringLiteral("show (migrated)");
    return plan;
}

// The whole command (copies, log, rewriting, save) on its own; false when
// it saved nothing.
bool migrateInto(const MigrationInputs &in, const QString &target)
{
    NullLog log;
    NullClock clock;
    return MigrationCommand(in, log, clock)
        .execute(planFor(target, in.sceneCollectionFolder))
        .saved;
}

// A folder row of 2000 files and 2000 single-file rows: ours through the
// whole command, cp with two commands.
void BM_CopyManyFiles_BesideCp(benchmark::State &state)
{
    const QString root = smallFilesRoot();
    const QString target = workFolder().filePath(QStringLiteral("many-out"));
    const MigrationInputs in = manyFilesCollection(root);
    sideBySide(
        state, [&] { freshTarget(target); },
        [&] {
            if (!migrateInto(in, target))
                state.SkipWithError("migration failed");
        },
        [&] {
            runShell(QStringLiteral("cp -r ") + quoted(root + QStringLiteral("/slides")) + u' ' +
                     quoted(target) + QStringLiteral(" && cp ") + quoted(root) +
                     QStringLiteral("/single/* ") + quoted(target));
        });
    state.SetBytesProcessed(state.iterations() * 2 * kSmallFiles * kSmallSize);
    state.SetItemsProcessed(state.iterations() * 2 * kSmallFiles);
}

// 4,000 files of 10 to 100 KB, each shown by an image source: the whole
// tessary-cli migrate program beside cp -r of their folder, in the same run.
// The collection lies in a scene collection folder of its own, where the
// new collection is saved too.
constexpr int kCliFiles = 4000;

QString cliCollection()
{
    const QString root = workFolder().filePath(QStringLiteral("cli"));
    const QString scenes = root + QStringLiteral("/config/obs-studio/basic/scenes");
    const QString collection = scenes + QStringLiteral("/Small files.json");
    if (QFile::exists(collection))
        return collection;
    QDir().mkpath(root + QStringLiteral("/media"));
    QDir().mkpath(scenes);
    QJsonArray sources;
    for (int size = 1; size <= 10; ++size) {
        QStringList files;
        for (int i = size - 1; i < kCliFiles; i += 10) {
            files << root + QStringLiteral("/media/picture%1.png").arg(i);
            sources.append(test::source("image_source", QStringLiteral("Picture %1").arg(i),
                                        {{"file", files.last()}}));
        }
        writeFiles(files, size * 10 * 1024);
    }
    QFile file(collection);
    if (!file.open(QIODevice::WriteOnly) || file.write(test::obsFile(sources)) < 0)
        std::abort();
    return collection;
}

void BM_CliMigrate4000SmallFiles_BesideCpR(benchmark::State &state)
{
    const QString collection = cliCollection();
    const QString root = workFolder().filePath(QStringLiteral("cli"));
    const QString target = workFolder().filePath(QStringLiteral("cli-out"));
    const QString migrate = QStringLiteral("XDG_CONFIG_HOME=") + quoted(root + "/config") + u' ' +
                            quoted(QStringLiteral(TESSARY_CLI_PATH)) + QStringLiteral(" migrate ") +
                            quoted(collection) + u' ' + quoted(target) +
                            QStringLiteral(" >/dev/null");
    sideBySide(
        state, [&] { freshTarget(target); }, [&] { runShell(migrate); },
        [&] {
            runShell(QStringLiteral("cp -r ") + quoted(root + QStringLiteral("/media")) + u' ' +
                     quoted(target));
        });
    state.SetItemsProcessed(state.iterations() * kCliFiles);
}

// The same migration twice into one target folder: the second finds every
// file there with the same content and copies nothing. The iteration time
// is the second; the counters give both.
void BM_SecondMigrationIntoTheSameFolder(benchmark::State &state)
{
    const QString root = smallFilesRoot();
    const QString target = workFolder().filePath(QStringLiteral("again-out"));
    const MigrationInputs in = manyFilesCollection(root);
    const auto once = [&] {
        if (!migrateInto(in, target))
            state.SkipWithError("migration failed");
    };
    // One untimed pair first, as beside cp.
    freshTarget(target);
    once();
    once();
    double firstTotal = 0;
    double secondTotal = 0;
    for (auto _ : state) {
        firstTotal += timedRun([&] { freshTarget(target); }, once);
        const double second = timedRun([] {}, once);
        secondTotal += second;
        state.SetIterationTime(second);
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = firstTotal / n * 1000;
    state.counters["second_ms"] = secondTotal / n * 1000;
    state.counters["second_share_of_first"] = secondTotal / firstTotal;
}

// 5000 rows in a collection of about 5 MB: one tokenising pass, 5000
// replacements, the text written back.
void BM_Rewrite5000RowsOf5MB(benchmark::State &state)
{
    QString text = QStringLiteral("{\r\n    \"name\": \"Show\",\r\n    \"sources\": [\r\n");
    QStringList paths;
    const QString filler =
        QStringLiteral("Lower third for the evening show, text field. ").repeated(9);
    for (int i = 0; i < 5000; ++i) {
        const QString path = QStringLiteral("C:/Users/streamer/Videos/Media %1/clip_%1.mp4").arg(i);
        paths << path;
        text += QStringLiteral(
                    "        {\r\n            \"id\": \"ffmpeg_source\",\r\n            \"name\": "
                    "\"Clip %1\",\r\n            \"settings\": {\r\n                "
                    "\"local_file\": \"%2\",\r\n                \"looping\": true,\r\n"
                    "                \"volume\": 0.75,\r\n                \"filters\": "
                    "[\"color\", \"crop\", \"sharpen\", \"scroll\"],\r\n                "
                    "\"hotkeys\": {\"libobs.mute\": [], \"libobs.unmute\": [], "
                    "\"libobs.push-to-talk\": [], \"libobs.push-to-mute\": []},\r\n"
                    "                \"deinterlace_mode\": 0, \"monitoring_type\": 0, "
                    "\"mixers\": 255, \"sync\": 0, \"flags\": 0, \"balance\": 0.5,\r\n"
                    "                \"description\": \"%3\"\r\n"
                    "            }\r\n        },\r\n")
                    .arg(i)
                    .arg(path)
                    .arg(filler);
    }
    text += QStringLiteral("        {}\r\n    ],\r\n    \"transitions\": []\r\n}");
    state.counters["bytes"] = double(text.size());
    for (auto _ : state) {
        JsonStringRewriter rewriter(text, TextForm());
        for (int i = 0; i < paths.size(); ++i) {
            if (rewriter.contains(paths[i]))
                rewriter.replace(paths[i], QStringLiteral("D:/Out/clip_%1.mp4").arg(i));
        }
        rewriter.replace(QStringLiteral("Show"), QStringLiteral("Show (migrated)"));
        benchmark::DoNotOptimize(rewriter.text());
    }
}

} // namespace

BENCHMARK(BM_CopyBigFile_BesideCp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_CopyManyFiles_BesideCp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_CliMigrate4000SmallFiles_BesideCpR)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_SecondMigrationIntoTheSameFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_Rewrite5000RowsOf5MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
