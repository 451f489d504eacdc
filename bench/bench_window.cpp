// The window's own speed: from nothing to a shown main window, and the review
// list taking 5000 rows (the most a catalogue holds) and showing them, then
// scrolling through them a page at a time; the longest the window is held
// at once while a collection of 5000 rows opens and is shown; and the longest
// stall while Down is held through 300 rows of video files.
#include "app/Unit1.h"
#include "app/UserDialogs.h"
#include "report/ReportTab.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#ifdef Q_OS_UNIX
#include <ctime>
#endif

namespace {

using tessary::Catalogue;
using tessary::ItemIcon;
using tessary::TForm1;
using namespace std::chrono_literals;

// How long a window may take to appear, and a collection to open and be
// shown, before the benchmark gives up: far beyond any figure worth
// measuring, but a window that never gets there ends the run.
constexpr std::chrono::milliseconds kShowLimit = 30s;
constexpr std::chrono::milliseconds kOpenLimit = 120s;

// Runs the event loop until done() holds; false when the limit passed first.
template <typename Condition>
bool processEventsUntil(const Condition &done, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    // Wakes the wait below at the limit when nothing else does.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
    return true;
}

Catalogue rows(int count)
{
    const ItemIcon icons[] = {ItemIcon::PNG, ItemIcon::MP4, ItemIcon::MP3, ItemIcon::Status404,
                              ItemIcon::StatusDir};
    Catalogue catalogue;
    catalogue.SourceList.reserve(count);
    for (int i = 0; i < count; ++i) {
        tessary::TSource &row = catalogue.SourceList.add();
        row.Name = QStringLiteral("Item %1").arg(i);
        row.Filename = QStringLiteral("/media/show/folder %1/clip %2.mp4").arg(i % 40).arg(i);
        row.SourceType = QStringLiteral("ffmpeg_source");
        row.Scenes = QStringLiteral("Main, Break, Outro");
        row.Valid = i % 9 != 0;
        row.Icon = icons[i % 5];
    }
    return catalogue;
}

// Shows the window and lets it paint until it is on screen; a window that
// does not get there in time fails the benchmark.
bool showAndWait(TForm1 &form, benchmark::State &state)
{
    form.show();
    const bool shown = processEventsUntil(
        [&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, kShowLimit);
    if (!shown)
        state.SkipWithError("the window was not shown in time");
    return shown;
}

// A window whose tab control is shown, as after the first open; none when it
// was not shown in time.
std::unique_ptr<TForm1> shownWindow(benchmark::State &state)
{
    auto form = std::make_unique<TForm1>();
    form->MainTabControl()->show();
    if (!showAndWait(*form, state))
        return nullptr;
    return form;
}

// The first window of the process pays for the style sheet, the fonts and the
// pictures; this is what a user waits for. Run once, before anything is warm.
void BM_FirstStartUpToShownWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 form;
        if (!showAndWait(form, state))
            break;
    }
}
BENCHMARK(BM_FirstStartUpToShownWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// Later windows, with the process warm.
void BM_StartUpToShownWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 form;
        if (!showAndWait(form, state))
            break;
    }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);

void BM_FillAndShow5000Rows(benchmark::State &state)
{
    auto form = shownWindow(state);
    if (!form)
        return;
    auto *list = form->findChild<tessary::ReviewListView *>(QStringLiteral("MasterListBox"));
    const Catalogue catalogue = rows(5000);
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue fresh = catalogue;
        state.ResumeTiming();
        form->reviewModel().FillListbox(std::move(fresh));
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->model()->rowCount();
}
BENCHMARK(BM_FillAndShow5000Rows)->Unit(benchmark::kMillisecond);

// One page down and a full paint of the list: one frame of scrolling. The
// viewport is painted into a picture of its own, so every row of the new
// page is drawn whether or not the platform shows the window.
void BM_ScrollOnePage(benchmark::State &state)
{
    auto form = shownWindow(state);
    if (!form)
        return;
    auto *list = form->findChild<tessary::ReviewListView *>(QStringLiteral("MasterListBox"));
    form->reviewModel().FillListbox(rows(5000));
    QScrollBar *bar = list->verticalScrollBar();
    QPixmap frame(list->viewport()->size());
    int pages = 0;
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        list->viewport()->render(&frame);
        ++pages;
    }
    state.counters["page_step"] = bar->pageStep();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

// Answers the open dialog with one file.
class FixedFileDialogs : public tessary::UserDialogs
{
public:
    explicit FixedFileDialogs(QString file) : m_file(std::move(file)) {}
    QString chooseFile(QWidget *, const tessary::OpenFileRequest &) override { return m_file; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    bool confirm(QWidget *, const QString &) override { return false; }
    bool ask(QWidget *, const QString &) override { return false; }

private:
    QString m_file;
};

// A collection of count image sources in one scene, every tenth one missing.
QString writeCollection(const QTemporaryDir &folder, int count)
{
    QJsonArray items;
    QJsonArray sources;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Item %1").arg(i);
        const QString file =
            folder.filePath(QStringLiteral("folder %1/pic %2.png").arg(i % 40).arg(i));
        items.append(QJsonObject{{"name", name}});
        sources.append(QJsonObject{
            {"id", "image_source"}, {"name", name}, {"settings", QJsonObject{{"file", file}}}});
    }
    sources.prepend(QJsonObject{
        {"id", "scene"}, {"name", "Main"}, {"settings", QJsonObject{{"items", items}}}});
    const QString path = folder.filePath(QStringLiteral("Big.json"));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(
            QJsonDocument(
                QJsonObject{{"name", "Big"}, {"sources", sources}, {"transitions", QJsonArray()}})
                .toJson());
    return path;
}

// The user-interface thread's own processor time, so that a machine busy
// with other work does not count as the window's.
qint64 threadCpuNs()
{
#ifdef Q_OS_UNIX
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
#else
    static QElapsedTimer wall;
    if (!wall.isValid())
        wall.start();
    return wall.nsecsElapsed();
#endif
}

// The longest the user-interface thread is held at once, seen from a timer
// that asks to run every millisecond: the widest gap between two of its runs,
// in time on the clock and in the thread's processor time.
class BlockWatch
{
public:
    BlockWatch()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longestWall = std::max(m_longestWall, m_since.nsecsElapsed());
            const qint64 cpu = threadCpuNs();
            m_longestCpu = std::max(m_longestCpu, cpu - m_cpuSince);
            m_since.start();
            m_cpuSince = cpu;
        });
        m_since.start();
        m_cpuSince = threadCpuNs();
        m_tick.start();
    }
    double longestWallMs() const { return m_longestWall / 1e6; }
    double longestCpuMs() const { return m_longestCpu / 1e6; }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_cpuSince = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestCpu = 0;
};

// Open through the button, then let the window show the list and the whole
// report; the counter is the longest single hold of the user-interface thread.
void BM_OpenAndShow5000RowCollection(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = writeCollection(folder, 5000);
    tessary::WindowServices services;
    services.dialogs = std::make_unique<FixedFileDialogs>(file);
    TForm1 form(std::move(services));
    form.MainTabControl()->show();
    if (!showAndWait(form, state))
        return;
    double longestWall = 0;
    double longestCpu = 0;
    int reportLines = 0;
    for (auto _ : state) {
        bool applied = false;
        QMetaObject::Connection done =
            QObject::connect(&form, &TForm1::analysisApplied, [&] { applied = true; });
        BlockWatch watch;
        QTimer::singleShot(0, &form, &TForm1::Button1Click);
        const bool shown = processEventsUntil(
            [&] { return applied && !form.reportTab()->isFilling(); }, kOpenLimit);
        QObject::disconnect(done);
        if (!shown) {
            state.SkipWithError("the collection was not opened and shown in time");
            break;
        }
        longestWall = std::max(longestWall, watch.longestWallMs());
        longestCpu = std::max(longestCpu, watch.longestCpuMs());
        reportLines = form.reportTab()->lines().size();
    }
    // The work the window does in one go; the clock's figure also holds
    // whatever else the machine made the thread wait for.
    state.counters["longest_block_ms"] = longestCpu;
    state.counters["longest_wall_gap_ms"] = longestWall;
    state.counters["report_lines"] = reportLines;
    state.counters["rows"] = form.catalogue().SourceCount();
}
BENCHMARK(BM_OpenAndShow5000RowCollection)->Iterations(5)->Unit(benchmark::kMillisecond);

// Holding Down through 300 rows of video files: each press moves the
// selection, and a preview starts only once the selection rests. The counter
// is the longest stall, the widest gap between two processed presses sent
// one right after the other.
void BM_HoldDownThrough300MediaRows(benchmark::State &state)
{
    QTemporaryDir folder;
    Catalogue catalogue;
    for (int i = 0; i < 300; ++i) {
        const QString file = folder.filePath(QStringLiteral("clip %1.mp4").arg(i));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write("not really a film");
        tessary::TSource &row = catalogue.SourceList.add();
        row.Name = QStringLiteral("Clip %1").arg(i);
        row.Filename = file;
        row.SourceType = QStringLiteral("ffmpeg_source");
        row.Scenes = QStringLiteral("Main");
        row.Valid = true;
        row.Icon = ItemIcon::MP4;
    }
    auto form = shownWindow(state);
    if (!form)
        return;
    auto *list = form->findChild<tessary::ReviewListView *>(QStringLiteral("MasterListBox"));
    form->reviewModel().FillListbox(std::move(catalogue));
    list->setFocus();
    double longest = 0;
    double total = 0;
    int presses = 0;
    for (auto _ : state) {
        // The first row previewed, so the media back-end is up, as after a
        // first look at one row.
        list->selectRow(0);
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 400)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QElapsedTimer gap;
        gap.start();
        for (int i = 1; i < 300; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(list, &press);
            QApplication::sendEvent(list, &release);
            QApplication::processEvents();
            const double ms = gap.nsecsElapsed() / 1e6;
            gap.restart();
            longest = std::max(longest, ms);
            total += ms;
            ++presses;
        }
    }
    state.counters["last_row"] = list->currentIndex().row();
    state.counters["longest_stall_ms"] = longest;
    state.counters["mean_press_ms"] = presses ? total / presses : 0;
}
BENCHMARK(BM_HoldDownThrough300MediaRows)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
