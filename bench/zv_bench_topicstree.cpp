// The topics tree on Strong's dictionary (14,298 topics) and Nave's: showing a module in a
// new tree the first time (topics loaded, the tree filled and painted), showing it again
// in the same tree, and changing the grouping. The offscreen platform paints into memory,
// so each figure includes the row layout and one full paint of the visible rows.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include "BenchStudyEnv.h"
#include "TDictionary.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvTopicTreeModes.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_topicstree");
    return env;
}

TModulePtr Strongs()
{
    static TModulePtr& strongs = Bench::Keep<TModulePtr>(Env().Open<TStrongDictionary>(QStringLiteral("strongs.dct.zvm")));
    return strongs;
}

// Shows the tree and paints it once into a picture (which also lays out the rows).
void ShowAndPaint(TfmBookTopics& tree)
{
    tree.show();
    QPixmap picture = tree.grab();
    benchmark::DoNotOptimize(picture);
}

// A tab switch to a module no tree has shown yet: its topics are read, the tree filled
// in the stored grouping and painted.
void BM_TopicsTreeFirstShow(benchmark::State& state)
{
    TModulePtr strongs = Strongs();
    for (auto _ : state) {
        state.PauseTiming();
        strongs->UnloadTopics();
        auto tree = std::make_unique<TfmBookTopics>();
        tree->resize(250, 600);
        state.ResumeTiming();
        TopicTreeModes::ShowModule(*tree, strongs);
        ShowAndPaint(*tree);
        benchmark::DoNotOptimize(tree->Model()->rowCount());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TopicsTreeFirstShow)->Unit(benchmark::kMillisecond);

// The same module shown again in the same tree (its topics already loaded).
void BM_TopicsTreeShowAgain(benchmark::State& state)
{
    TModulePtr strongs = Strongs();
    TfmBookTopics tree;
    tree.resize(250, 600);
    TopicTreeModes::ShowModule(tree, strongs);
    ShowAndPaint(tree);
    for (auto _ : state) {
        tree.LoadTree(strongs);
        ShowAndPaint(tree);
        benchmark::DoNotOptimize(tree.Model()->rowCount());
    }
}
BENCHMARK(BM_TopicsTreeShowAgain)->Unit(benchmark::kMillisecond);

// Changing the grouping of Strong's between the flat list and two initials.
void BM_TopicsTreeRegroup(benchmark::State& state)
{
    TModulePtr strongs = Strongs();
    TfmBookTopics tree;
    tree.resize(250, 600);
    TopicTreeModes::ShowModule(tree, strongs);
    ShowAndPaint(tree);
    int mode = 0;
    for (auto _ : state) {
        mode = mode == 0 ? 2 : 0;
        TopicTreeModes::RebuildTree(tree, strongs, mode, false);
        ShowAndPaint(tree);
    }
    TopicTreeModes::RebuildTree(tree, strongs, 0, false);
}
BENCHMARK(BM_TopicsTreeRegroup)->Unit(benchmark::kMillisecond);

} // namespace
