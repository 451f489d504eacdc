// The window's own speed: from nothing to a shown main window, and the review
// list taking 5000 rows (the most a catalogue holds) and showing them, then
// scrolling through them a page at a time.
#include "app/Unit1.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

using tessary::Catalogue;
using tessary::ItemIcon;
using tessary::TForm1;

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

// Shows the window and lets it paint until it is on screen.
void showAndWait(TForm1 &form)
{
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
}

// A window whose tab control is shown, as after the first open.
std::unique_ptr<TForm1> shownWindow()
{
    auto form = std::make_unique<TForm1>();
    form->MainTabControl()->show();
    showAndWait(*form);
    return form;
}

// The first window of the process pays for the style sheet, the fonts and the
// pictures; this is what a user waits for. Run once, before anything is warm.
void BM_FirstStartUpToShownWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 form;
        showAndWait(form);
    }
}
BENCHMARK(BM_FirstStartUpToShownWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// Later windows, with the process warm.
void BM_StartUpToShownWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 form;
        showAndWait(form);
    }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);

void BM_FillAndShow5000Rows(benchmark::State &state)
{
    auto form = shownWindow();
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

// One page down and a full repaint of the list: one frame of scrolling.
void BM_ScrollOnePage(benchmark::State &state)
{
    auto form = shownWindow();
    auto *list = form->findChild<tessary::ReviewListView *>(QStringLiteral("MasterListBox"));
    form->reviewModel().FillListbox(rows(5000));
    QScrollBar *bar = list->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        list->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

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
