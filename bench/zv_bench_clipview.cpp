// The clipboard verse viewer: finding references in a long copied text that holds none
// (a column of numbers, and prose with page and line numbers), and showing the viewer for
// a text of 100 references on the sample KJV, offscreen.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchPaneApp.h"
#include "RvReader.h"
#include "TfmBibleView.h"
#include "TfrmClipboardViewer.h"
#include "zvClipRefs.h"

namespace {

struct TBenchClipView : TBenchPaneApp {
    TfrmClipboardViewer* viewer = nullptr;
    TBenchClipView() : TBenchPaneApp("zv_bench_clipview")
    {
        GetConfig()->WriteBool("clipview", "showed.init.notice", true);
        viewer = TfrmClipboardViewer::Create();
    }
};

TBenchClipView& Bench()
{
    static TBenchClipView& bench = Bench::Keep<TBenchClipView>();
    return bench;
}

// About 100 K characters, as the viewer's default cut leaves them.
QString NumberColumn()
{
    QString text;
    for (int i = 1; text.size() < 102400; ++i)
        text += QString::number(i % 1000) + QStringLiteral(" 12.5 ");
    return text.left(102400);
}

QString ProseWithNumbers()
{
    QString text;
    for (int i = 1; text.size() < 102400; ++i)
        text += QStringLiteral("The report on page %1, line %2, gives 3,250 items at 4.5 each. ").arg(i).arg(i % 40);
    return text.left(102400);
}

void BM_DetectNumberColumn(benchmark::State& state)
{
    Bench();
    const QString text = NumberColumn();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipRefs::DetectReferences(text));
}

void BM_DetectProseWithNumbers(benchmark::State& state)
{
    Bench();
    const QString text = ProseWithNumbers();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipRefs::DetectReferences(text));
}

void BM_ShowHundredReferences(benchmark::State& state)
{
    TBenchClipView& b = Bench();
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("John %1:%2; ").arg(i % 21 + 1).arg(i % 20 + 1);
    for (auto _ : state) {
        b.viewer->clpViewerText(text);
        b.viewer->reader->viewport()->repaint();
        state.PauseTiming();
        b.viewer->HideViewer();
        state.ResumeTiming();
    }
    state.counters["refs"] = double(b.viewer->References().size());
}

} // namespace

BENCHMARK(BM_DetectNumberColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectProseWithNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowHundredReferences)->Unit(benchmark::kMillisecond);
