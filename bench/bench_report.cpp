// The report of the largest catalogue the window holds: 500 scenes of 500
// items and 5000 file rows, every row in its own folder (the worst case for
// the distinct folder list).
#include "report/AnalysisReport.h"

#include <benchmark/benchmark.h>

namespace {

tessary::Catalogue fullCatalogue(int distinctFolders)
{
    tessary::Catalogue catalogue;
    catalogue.CollectionName = QStringLiteral("Big show");
    for (int s = 0; s < 500; ++s) {
        tessary::TScene &scene = catalogue.SceneList.add();
        scene.Name = QStringLiteral("Scene %1").arg(s);
        // Each scene takes a run of 500 row names and the runs repeat after ten scenes: scene 3
        // holds items 1500 to 1999, and so does scene 13. Every row is thus shown by 50 scenes.
        for (int i = 0; i < 500; ++i)
            scene.Sources.add({QStringLiteral("Item %1").arg((s * 500 + i) % 5000)});
    }
    for (int i = 0; i < 5000; ++i) {
        tessary::TSource &row = catalogue.SourceList.add();
        row.Name = QStringLiteral("Item %1").arg(i);
        // The remainder sets how many folders occur: with 1 every row lies in Folder 0, with 5000
        // each row has its own. Zero would divide by zero.
        row.Filename =
            QStringLiteral("C:\\Media\\Folder %1\\picture %2.png").arg(i % distinctFolders).arg(i);
        row.SourceType = i % 2 ? QStringLiteral("image_source") : QStringLiteral("ffmpeg_source");
        row.Scenes = QStringLiteral("Scene 1, Scene 2, Scene 3");
        // Rows 0, 7, 14 and so on are marked not valid, 715 of the 5000.
        row.Valid = i % 7 != 0;
    }
    return catalogue;
}

void BM_MakeReport(benchmark::State &state)
{
    // Built before the loop, so only the making of the report is timed.
    const tessary::Catalogue catalogue = fullCatalogue(int(state.range(0)));
    for (auto _ : state) {
        tessary::AnalysisReport report =
            tessary::MakeReport(catalogue, QStringLiteral("C:\\Data\\Big show.json"),
                                tessary::TextEncoding::Ansi, tessary::PathStyle::Windows);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_MakeReport)->Arg(1)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
