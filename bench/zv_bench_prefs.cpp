// The Preferences dialog on the sample Bibles, offscreen, in a portable program started in
// this process: opening it on the "Bible texts" page (showing fills every control and the
// Bible list from the settings, then the page paints), with the three sample Bibles and
// with a list of 200 Bibles (the samples repeated: the list and its painting are what
// is measured, not the opening of Bible files).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTreeView>
#include "BenchProgram.h"
#include "TVolumeManager.h"
#include "TfmBibleTexts.h"
#include "uFrmClipViewOptions.h"

namespace {

struct TBenchPrefs {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;
    TfrmClipViewOptions* dialog = nullptr;

    TBenchPrefs()
    {
        BenchApplication("zv_bench_prefs");
        // The start-up entry is read at each opening: from the benchmark's own folder.
        qputenv("XDG_CONFIG_HOME", (root.path() + "/xdg").toUtf8());
        run = StartBenchProgram(MakeBenchProgramFolder(root.path()), {1200, 800});
        main = run->MainWindow();
        dialog = TfrmClipViewOptions::EnsureCreated(main->Volumes(), main);
        dialog->pages->setCurrentWidget(dialog->tabTexts);
    }
    // One opening: shown (which loads everything), painted, closed again.
    void OpenOnce()
    {
        dialog->show();
        dialog->fmBibles->vt->viewport()->repaint();
        QCoreApplication::processEvents();
        dialog->hide();
    }
};

TBenchPrefs& Bench()
{
    static TBenchPrefs& bench = Bench::Keep<TBenchPrefs>();
    return bench;
}

void BM_OpenPreferencesBibleTexts(benchmark::State& state)
{
    TBenchPrefs& b = Bench();
    TVolumeManager* volumes = b.main->Volumes();
    const TVolumes all = volumes->Volumes;
    const TVolumes visible = volumes->VisibleVolumes;
    const int count = int(state.range(0));
    for (int i = int(all.size()); i < count; ++i) {
        volumes->Volumes.push_back(all[size_t(i) % all.size()]);
        volumes->VisibleVolumes.push_back(all[size_t(i) % all.size()]);
    }
    // The first opening of a count also lays out its rows once: reported apart.
    QElapsedTimer first;
    first.start();
    b.OpenOnce();
    state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state)
        b.OpenOnce();
    state.counters["bibles"] = double(b.dialog->fmBibles->Model()->rowCount());
    volumes->Volumes = all;
    volumes->VisibleVolumes = visible;
}
BENCHMARK(BM_OpenPreferencesBibleTexts)->Arg(3)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
