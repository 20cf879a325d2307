// The Bible search pane on the bundled Bibles, offscreen: filling the results pane after
// a run (the tree built from the hits and painted once), for a common word with thousands
// of hits and a rarer one, the search itself done once outside the timing; opening and
// closing every row; and a whole search from Enter to the painted results, first and
// warm, over one and three Bibles, and first with the texts made ahead as the pane makes
// them after it is painted (waited for, as when the user types, or not yet done).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include "BenchPaneApp.h"
#include "TSearchTextCache.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

// One shown pane over the sample Bibles.
struct TBenchSearchPane : TBenchPaneApp {
    std::unique_ptr<TfmBibleSearch> pane;
    TBenchSearchPane() : TBenchPaneApp("zv_bench_searchpane")
    {
        pane = std::make_unique<TfmBibleSearch>(*volumes);
        pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = volumes->FindByFileName("kjv");
            book = 43;
            section = "dbv.bench";
        };
        pane->LoadSettings(*GetConfig(), "bench.search.pane");
        pane->resize(500, 700);
        pane->show();
        QApplication::processEvents();
    }
    // The Bibles a run searches: those named (comma separated), or none named: the
    // active Bible (KJV).
    void UseBibles(const QString& names)
    {
        GetConfig()->WriteString("bench.search.pane", "dsv.search.bibles.set", names);
        pane->WhichBibles = names.isEmpty() ? TfmBibleSearch::wbCurrent : TfmBibleSearch::wbSelection;
    }
    // One real run fills Results; the timing then rebuilds the pane from them.
    void Search(const QString& query)
    {
        pane->SetInputText(query);
        pane->cmdDetailedSearchClick(false);
        QApplication::processEvents();
    }
};

TBenchSearchPane& Bench()
{
    static TBenchSearchPane& bench = Bench::Keep<TBenchSearchPane>();
    return bench;
}

void FillPane(benchmark::State& state, const char* query, bool expandAll)
{
    TBenchSearchPane& b = Bench();
    b.pane->cmdExpandAll->setChecked(false);
    b.Search(QString::fromUtf8(query));
    b.pane->cmdExpandAll->setChecked(expandAll);
    int hits = 0;
    for (const auto& r : b.pane->Results)
        hits += r->HitCount();
    for (auto _ : state) {
        b.pane->FillResultsTree(false);
        // What the user waits for: the filled tree laid out and painted once.
        b.pane->vt->viewport()->repaint();
    }
    state.counters["hits"] = hits;
}

void BM_FillResults_The(benchmark::State& state) { FillPane(state, "the", false); }
void BM_FillResults_Faith(benchmark::State& state) { FillPane(state, "faith", false); }
void BM_FillResults_TheExpandAll(benchmark::State& state) { FillPane(state, "the", true); }

// Ticking "Expand all" over the results of "the" and unticking it again: every book row
// opened and closed, the tree painted after each.
void BM_ExpandThenCollapseAll_The(benchmark::State& state)
{
    TBenchSearchPane& b = Bench();
    b.UseBibles({});
    b.pane->cmdExpandAll->setChecked(false);
    b.Search("the");
    for (auto _ : state) {
        b.pane->cmdExpandAll->setChecked(true);
        b.pane->vt->viewport()->repaint();
        b.pane->cmdExpandAll->setChecked(false);
        b.pane->vt->viewport()->repaint();
    }
}

// Enter in the input to the results shown (the run, the tree filled and painted), for
// "love" over one or three Bibles. first: the searchable texts of the Bibles are not made
// yet, as on the first search of a session.
void EnterToResults(benchmark::State& state, const QString& bibles, bool first)
{
    TBenchSearchPane& b = Bench();
    b.UseBibles(bibles);
    b.pane->cmdExpandAll->setChecked(false);
    b.pane->SetInputText("love");
    int hits = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            TSearchTextCache::ForgetAll();
            state.ResumeTiming();
        }
        Q_EMIT b.pane->rvInput->returnPressed();
        b.pane->vt->viewport()->repaint();
        hits = 0;
        for (const auto& r : b.pane->Results)
            hits += r->HitCount();
    }
    state.counters["hits"] = hits;
    b.UseBibles({});
}

// The first search of a session for "love" in the active Bible, its searchable texts made
// ahead on their own thread as the pane starts them once it is painted. waited: they are
// done when Enter comes (a user types for longer than they take); else Enter comes at
// once and the search takes over what is not made yet.
void EnterAfterPreparing(benchmark::State& state, bool waited)
{
    TBenchSearchPane& b = Bench();
    b.UseBibles({});
    b.pane->cmdExpandAll->setChecked(false);
    b.pane->SetInputText("love");
    TVolume* kjv = b.volumes->FindByFileName("kjv");
    for (auto _ : state) {
        state.PauseTiming();
        TSearchTextCache::ForgetAll();
        auto ahead = TSearchTextCache::Prepare(*kjv, nullptr);
        if (waited)
            ahead->Wait();
        state.ResumeTiming();
        Q_EMIT b.pane->rvInput->returnPressed();
        b.pane->vt->viewport()->repaint();
    }
}

void BM_EnterToResults_Love_FirstPrepared(benchmark::State& state) { EnterAfterPreparing(state, true); }
void BM_EnterToResults_Love_FirstWhilePreparing(benchmark::State& state) { EnterAfterPreparing(state, false); }

void BM_EnterToResults_Love_First(benchmark::State& state) { EnterToResults(state, {}, true); }
void BM_EnterToResults_Love_Warm(benchmark::State& state) { EnterToResults(state, {}, false); }
void BM_EnterToResults_Love_ThreeBibles_First(benchmark::State& state) { EnterToResults(state, "kjv,web,rv1909", true); }
void BM_EnterToResults_Love_ThreeBibles_Warm(benchmark::State& state) { EnterToResults(state, "kjv,web,rv1909", false); }

} // namespace

BENCHMARK(BM_FillResults_The)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults_Faith)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults_TheExpandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandThenCollapseAll_The)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_FirstPrepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_FirstWhilePreparing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_ThreeBibles_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterToResults_Love_ThreeBibles_Warm)->Unit(benchmark::kMillisecond);
