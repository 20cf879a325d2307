// Choosing Compare Bibles and the Bible tree, offscreen on the bundled Bibles: applying
// a choice of three Bibles (a saved set) in John 3 and in Psalm 119, showing the Bible
// tree with all 66 books, and expanding one of its nodes.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include "BenchPaneApp.h"
#include "TBibleTreeModel.h"
#include "TVolumeManager.h"
#include "TfmBibleTree.h"
#include "TfmBibleView.h"

namespace {

// Times switching the Bible pane between saved sets, and showing and expanding the Bible tree. One
// fixture, kept for the run, owns the pane and writes two named sets into the config, which
// ApplyThreeBibles then picks by name. The pane benchmarks share that pane, so each moves it to
// its own chapter first. The tree benchmarks call Bench() just to have the application set up and
// build trees of their own.
struct TBenchParallel : TBenchPaneApp {
    std::unique_ptr<TfmBibleView> pane;
    TBenchParallel() : TBenchPaneApp("zv_bench_parallel")
    {
        pane = std::make_unique<TfmBibleView>();
        pane->resize(1000, 700);
        pane->BuildTabs(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->LoadState(*GetConfig(), "tlbx.benchpar");
        pane->show();
        const TVolumes three = {volumes->FindByFileName("kjv"), volumes->FindByFileName("rv1909"),
                                volumes->FindByFileName("web")};
        // Items 0 and 2 are kjv and web, so going from "Two" to "Three" brings in rv1909 between
        // them.
        const TVolumes two = {three[0], three[2]};
        GetConfig()->WriteString("Bibles.Sets", "Three", TVolumeManager::JoinVolumeList(three));
        GetConfig()->WriteString("Bibles.Sets", "Two", TVolumeManager::JoinVolumeList(two));
        QApplication::processEvents();
    }
};

TBenchParallel& Bench()
{
    static TBenchParallel& bench = Bench::Keep<TBenchParallel>();
    return bench;
}

// Each round applies the three-Bible set after a two-Bible one, so every round renders.
void ApplyThreeBibles(benchmark::State& state, int book, int chapter)
{
    TBenchParallel& b = Bench();
    b.pane->GoToVerseInVolume(BcvToVerseIndex(MakeBcv(book, chapter, 1)), b.volumes->FindByFileName("kjv"));
    for (auto _ : state) {
        state.PauseTiming();
        b.pane->ChooseBibleSet("Two");
        // Drains the work the two-Bible set has posted while the clock is stopped; otherwise it
        // would be counted in the timed switch below.
        QApplication::processEvents();
        state.ResumeTiming();
        b.pane->ChooseBibleSet("Three");
        QApplication::processEvents();
    }
}

void BM_ApplyParallelChoiceJohn3(benchmark::State& state)
{
    ApplyThreeBibles(state, 43, 3);
}
BENCHMARK(BM_ApplyParallelChoiceJohn3)->Unit(benchmark::kMillisecond);

void BM_ApplyParallelChoicePsalm119(benchmark::State& state)
{
    ApplyThreeBibles(state, 19, 119);
}
BENCHMARK(BM_ApplyParallelChoicePsalm119)->Unit(benchmark::kMillisecond);

void BM_ShowBibleTree(benchmark::State& state)
{
    Bench();
    for (auto _ : state) {
        // Built inside the timed loop, so creating, filling, painting and destroying the tree all
        // count in each round.
        TfmBibleTree tree;
        tree.resize(250, 700);
        tree.SetShowIcons(true);
        tree.SetNumberingActive(true);
        tree.SetNumberingFormat(QStringLiteral("%d. %s"));
        tree.SetTestaments(TBibleTreeModel::WholeBible, true);
        tree.show();
        QApplication::processEvents();
        tree.vt->viewport()->repaint();
    }
}
BENCHMARK(BM_ShowBibleTree)->Unit(benchmark::kMillisecond);

void BM_ExpandBibleTreeNode(benchmark::State& state)
{
    Bench();
    TfmBibleTree tree;
    tree.resize(250, 700);
    tree.SetTestaments(TBibleTreeModel::WholeBible, true);
    tree.show();
    QApplication::processEvents();
    // Psalms: the book with the most chapters.
    const QModelIndex psalms = tree.Model()->IndexOf(19);
    // The index is fetched once and reused: collapsing changes the view's state and not the
    // model's rows, so it stays valid.
    for (auto _ : state) {
        tree.vt->expand(psalms);
        tree.vt->scrollTo(psalms, QAbstractItemView::PositionAtTop);
        tree.vt->viewport()->repaint();
        state.PauseTiming();
        // Each round must start collapsed, because expanding a node that is already open does
        // nothing.
        tree.vt->collapse(psalms);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpandBibleTreeNode)->Unit(benchmark::kMillisecond);

} // namespace
