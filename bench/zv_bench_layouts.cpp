// Layouts on the sample Bibles, offscreen, in a portable program started in this
// process: capturing six panes as a layout text, applying a layout of four panes once
// the panes' caches are warm, and opening the Layout menu with 50 user layouts.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <QMenu>
#include "BenchProgram.h"
#include "TUserDataManager.h"

namespace {

struct TBenchLayouts {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;

    TBenchLayouts()
    {
        BenchApplication("zv_bench_layouts");
        run = StartBenchProgram(MakeBenchProgramFolder(root.path()), {1200, 800}, IDYES);
        main = run->MainWindow();
    }
    // A layout of that many Bible and Bible search panes, numbered from 1.
    void Arrange(int bibles, int searches)
    {
        main->ApplyLayout("[general]\r\n");
        for (int i = 1; i < bibles; ++i)
            main->actNewBibleView->trigger();
        for (int i = 0; i < searches; ++i)
            main->actNewSearchView->trigger();
        QCoreApplication::processEvents();
    }
};

TBenchLayouts& Bench()
{
    static TBenchLayouts& bench = Bench::Keep<TBenchLayouts>();
    return bench;
}

void BM_CaptureSixPanes(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    b.Arrange(3, 3);
    qsizetype size = 0;
    for (auto _ : state)
        size = b.main->CaptureLayout().size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_CaptureSixPanes)->Unit(benchmark::kMillisecond);

void BM_ApplyFourPanesWarm(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    b.Arrange(2, 2);
    const QString layout = b.main->CaptureLayout();
    b.main->ApplyLayout(layout);  // warm: the chapters and search data are cached
    for (auto _ : state) {
        b.main->ApplyLayout(layout);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyFourPanesWarm)->Unit(benchmark::kMillisecond);

void BM_OpenLayoutMenuWith50UserLayouts(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    TLayouts* store = UserDataManager()->GetLayouts();
    for (int i = 1; i <= 50; ++i)
        store->AddLayout(QStringLiteral("Layout %1").arg(51 - i), QStringLiteral("[general]\r\n"), false);
    b.main->FillUserLayouts();
    for (auto _ : state) {
        b.main->cmdLayout->popup(QPoint(20, 20));
        QCoreApplication::processEvents();  // laid out and painted
        b.main->cmdLayout->hide();
    }
}
BENCHMARK(BM_OpenLayoutMenuWith50UserLayouts)->Unit(benchmark::kMillisecond);

}  // namespace
