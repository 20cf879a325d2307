// The verse-list view on the bundled Bibles, offscreen: opening a saved list of 1,000
// entries in one column and of 3,000 entries in three columns to a laid-out view, and one
// entry command (moving an entry down) on the 3,000-entry list.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "BenchPaneApp.h"
#include "IVerseListStore.h"
#include "RvReader.h"
#include "TVerseLists.h"
#include "TfmVerseList.h"
#include "zvAppContext.h"

namespace {

// The benchmark's own lists file as the place the list saves to.
struct TBenchListStore : IVerseListStore {
    TVerseLists* lists = nullptr;
    TVerseLists* VerseLists() override { return lists; }
};

struct TBenchList : TBenchPaneApp {
    TAppContext context;  // the run's services
    TBenchListStore store;
    std::unique_ptr<TVerseLists> lists;
    std::unique_ptr<TfmVerseList> pane;
    int oneColumn = 0, threeColumns = 0;
    TBenchList() : TBenchPaneApp("zv_bench_verselist")
    {
        lists = std::make_unique<TVerseLists>(GetUserDataFolder() + "/bench.vsls.zvm", nullptr, "verselists", true);
        store.lists = lists.get();
        context.Provide<IVerseListStore>(&store);
        // Verses spread over the whole Bible, in the Bibles in turn.
        auto entries = [](int count) {
            TVLRecs recs;
            for (int i = 0; i < count; ++i) {
                const int vi = 1 + (i * 97) % 31000;
                recs.push_back({int32_t(VerseIndexToBcv(vi)), i % 5 == 0 ? int32_t(VerseIndexToBcv(vi + 2)) : 0, i % 3});
            }
            return recs;
        };
        oneColumn = lists->SaveList(-1, "thousand", 1, {}, "kjv|web|rv1909", entries(1000));
        threeColumns = lists->SaveList(-1, "three thousand", 3, {}, "kjv|web|rv1909", entries(3000));
        pane = std::make_unique<TfmVerseList>();
        pane->resize(1000, 700);
        pane->ApplyOptions("tlbx.bench");
        pane->SetVolumes(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->show();
        QApplication::processEvents();
    }
};

TBenchList& Bench()
{
    static TBenchList& bench = Bench::Keep<TBenchList>();
    return bench;
}

void BM_OpenSavedList(benchmark::State& state)
{
    TBenchList& b = Bench();
    const int vlid = state.range(0) == 1 ? b.oneColumn : b.threeColumns;
    for (auto _ : state) {
        state.PauseTiming();
        b.pane->ShowList(-1);
        QApplication::processEvents();
        state.ResumeTiming();
        b.pane->ShowList(vlid);
        QApplication::processEvents();
    }
    state.counters["entries"] = double(b.pane->Entries().size());
}
BENCHMARK(BM_OpenSavedList)->Arg(1)->Arg(3)->ArgNames({"columns"})->Unit(benchmark::kMillisecond);

void BM_EntryCommandOn3000(benchmark::State& state)
{
    TBenchList& b = Bench();
    b.pane->ShowList(b.threeColumns);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        b.pane->SelectEntry(1500 + (i++ % 2), false);
        b.pane->DoEntryCommand(TfmVerseList::ecDown);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EntryCommandOn3000)->Unit(benchmark::kMillisecond);

} // namespace
