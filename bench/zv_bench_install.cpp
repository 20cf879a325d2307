// Module installation: one 7 MB Bible file (RV 1909) added to the installation dialog and
// installed into the install folder, each round into an empty one. The completion
// message is answered without a person.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "BenchPaneApp.h"
#include "BenchServices.h"
#include "TfrmInstallModules.h"
#include "zvMessageBox.h"

namespace {

struct TBenchInstall : TBenchPaneApp {
    QString source;
    TfrmInstallModules* dialog = nullptr;
    TBenchInstall() : TBenchPaneApp("zv_bench_install")
    {
        // A copy outside the module folders: the samples are known files, and a known file
        // is refused as one in use.
        const QString folder = GetUserDataFolder() + "/incoming/";
        QDir().mkpath(folder);
        source = folder + "rv1909.ont";
        QFile::copy(BenchSamplesDir() + "/rv1909.ont", source);
        BenchAnswerBoxes([](const TMessageBoxRequest&) { return int(IDNO); });
        dialog = TfrmInstallModules::EnsureCreated();
    }
};

TBenchInstall& Bench()
{
    static TBenchInstall& bench = Bench::Keep<TBenchInstall>();
    return bench;
}

void BM_InstallSevenMegabyteModuleFile(benchmark::State& state)
{
    TBenchInstall& b = Bench();
    if (QFileInfo(b.source).size() < 7000000) {
        state.SkipWithError("rv1909.ont not found in the samples");
        return;
    }
    const QString target = b.dialog->InstallFolder() + "Bibles/rv1909.ont";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        b.dialog->PrepareShow();
        state.ResumeTiming();
        b.dialog->AddFiles({b.source});
        b.dialog->cmdInstallSelectedClick();
    }
    // Outside the timed loop: the last round must have put the whole file in place.
    if (QFileInfo(target).size() != QFileInfo(b.source).size())
        state.SkipWithError("the module was not installed");
    QFile::remove(target);
    state.counters["bytes"] = double(QFileInfo(b.source).size());
}
BENCHMARK(BM_InstallSevenMegabyteModuleFile)->Unit(benchmark::kMillisecond);

} // namespace
