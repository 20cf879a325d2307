// The study-module dialogs on the bundled study modules (a commentary and two
// dictionaries), offscreen: the first showing of the book library (its tree grouped by
// type) and of the module set dialog on a pane's layout (both trees filled, the saved
// sets counted), each made afresh per iteration until it is shown and painted.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "BenchStudyEnv.h"
#include "TModuleManager.h"
#include "TfrmCustomizeBookTabs.h"
#include "TfrmLibrary.h"
#include "zvModuleFiles.h"

namespace {

struct TBenchModuleSets {
    TBenchStudyEnv env{"zv_bench_module_sets"};
    std::unique_ptr<TModuleManager> manager;
    std::unique_ptr<TProvided<TModuleManager>> providedManager;

    TBenchModuleSets()
    {
        const QString folder = env.home.path() + QStringLiteral("/program/");
        QDir().mkpath(folder);
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"}) {
            QFile::copy(BenchSamplesDir() + u'/' + QLatin1String(name), folder + QLatin1String(name));
            QFile::setPermissions(folder + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        SetProgramFolder(folder);
        TFileManager::Finalize();
        TFileManager::Initialize();
        manager = std::make_unique<TModuleManager>();
        providedManager = BenchProvide(manager.get());
        // A few saved sets, so that showing counts the sets of every module.
        for (int i = 0; i < 5; ++i) {
            TTabsLayout set;
            set.BuildFlat(0);
            set.SaveLayout(*GetConfig(), QStringLiteral("BTL.Set %1").arg(i));
        }
    }
};

TBenchModuleSets& Bench()
{
    static TBenchModuleSets& bench = Bench::Keep<TBenchModuleSets>();
    return bench;
}

void BM_LibraryFirstShow(benchmark::State& state)
{
    Bench();
    int rows = 0;
    for (auto _ : state) {
        auto dialog = std::make_unique<TfrmLibrary>();
        dialog->resize(360, 480);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        rows = dialog->Layout()->Count();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["nodes"] = rows;
}
BENCHMARK(BM_LibraryFirstShow)->Unit(benchmark::kMillisecond);

void BM_ModuleSetsFirstShow(benchmark::State& state)
{
    Bench();
    TTabsLayout paneLayout;
    paneLayout.BuildKindGroups(0);
    for (auto _ : state) {
        TfrmCustomizeBookTabs* dialog = TfrmCustomizeBookTabs::EnsureCreated();
        dialog->EditLayout(paneLayout);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog->hide();
        dialog->ClearLayouts();
        TfrmCustomizeBookTabs::FreeInstance();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModuleSetsFirstShow)->Unit(benchmark::kMillisecond);

} // namespace
