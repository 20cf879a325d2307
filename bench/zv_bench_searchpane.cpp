// The Bible search pane on the bundled KJV, offscreen: filling the results pane after a
// run (the tree built from the hits and painted once), for a common word with thousands
// of hits and a rarer one. The search itself is done once, outside the timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include "BenchData.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

// A widget application on the offscreen platform, settings and caches in a folder of
// their own, the sample Bibles opened through the volume manager, and one shown pane.
struct TBenchSearchPane {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TVolumeManager> volumes;
    std::unique_ptr<TfmBibleSearch> pane;
    TBenchSearchPane()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zv_bench_searchpane";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        UseBenchFolders();
        OpenConfig();
        UserDefaultLangId = [] { return 1033; };
        CreateLanguageManager();
        FinishLanguageSetup();
        SetProgramFolder(GetUserDataFolder() + "/program");
        GetConfig()->WriteString("general", "volume.root.paths", BenchSamplesDir());
        GetConfig()->WriteString("general", "vol.default", "kjv");
        TFileManager::Initialize();
        volumes = std::make_unique<TVolumeManager>();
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
    static TBenchSearchPane bench;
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

} // namespace

BENCHMARK(BM_FillResults_The)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults_Faith)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillResults_TheExpandAll)->Unit(benchmark::kMillisecond);
