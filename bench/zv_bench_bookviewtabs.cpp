// The study pane's module tabs: a click on the Strong's tab (14,298 topics) until the pane
// shows the module, its topics tree is filled and the tab row and reader are painted. The
// first switch loads the module's topics; a switch again finds them loaded. Between timed
// clicks the pane goes back to Nave's.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TDictionary.h"
#include "TfmBookView.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_bookviewtabs");
    return env;
}

void ClickTab(TfmBookView& pane, const TModulePtr& module)
{
    QToolButton* b = pane.Tabs->ButtonFor(pane.Tabs->FindTab(module.get()));
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    const QPointF global = b->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &release);
}

void SwitchToStrongs(benchmark::State& state, bool firstTime)
{
    TModulePtr naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
    TModulePtr strongs = Env().Open<TStrongDictionary>(QStringLiteral("strongs.dct.zvm"));
    TfmBookView pane;
    pane.resize(900, 700);
    pane.SetModules({naves, strongs});
    pane.show();
    ClickTab(pane, naves);
    ClickTab(pane, strongs);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        ClickTab(pane, naves);
        if (firstTime)
            strongs->UnloadTopics();
        QApplication::processEvents();
        state.ResumeTiming();
        ClickTab(pane, strongs);
        QPixmap painted = pane.grab();
        benchmark::DoNotOptimize(painted);
    }
    if (pane.Module != strongs || !strongs->TopicsLoaded())
        state.SkipWithError("the click did not show Strong's");
}

void BM_BookViewTabStrongsFirstTime(benchmark::State& state)
{
    SwitchToStrongs(state, true);
}
BENCHMARK(BM_BookViewTabStrongsFirstTime)->Unit(benchmark::kMillisecond);

void BM_BookViewTabStrongsAgain(benchmark::State& state)
{
    SwitchToStrongs(state, false);
}
BENCHMARK(BM_BookViewTabStrongsAgain)->Unit(benchmark::kMillisecond);

} // namespace
