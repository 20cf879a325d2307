// The Bible pane on the bundled Bibles, offscreen: switching the Bible tab in Psalm 119
// (the longest chapter: render and lay out 176 verses again), and switching from one
// Bible to the parallel view of KJV, RV 1909 and WEB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include "BenchData.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

// A GUI application on the offscreen platform, settings and caches in a folder of their
// own, the three sample Bibles opened through the volume manager, and one pane.
struct TBenchPane {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TVolumeManager> volumes;
    std::unique_ptr<TfmBibleView> pane;
    TBenchPane()
    {
        // The pane needs a widget application; it must exist before the shared folders
        // helper would make a plain GUI one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zv_bench_bibleview";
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
        TfmBibleView::VolumeManager = volumes.get();
        pane = std::make_unique<TfmBibleView>();
        pane->resize(1000, 700);
        pane->BuildTabs(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->LoadState(*GetConfig(), "tlbx.bench");
        pane->show();
        QApplication::processEvents();
    }
    void Click(QAction* tab)
    {
        // The tabs are buttons of the pane's tab row, not of a toolbar.
        QWidget* button = tab ? pane->TabButton(tab) : nullptr;
        if (!button) {
            std::fprintf(stderr, "zv_bench_bibleview: no button for a Bible tab\n");
            std::exit(1);
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    }
};

TBenchPane& Bench()
{
    static TBenchPane bench;
    return bench;
}

int Psalm119() { return BcvToVerseIndex(MakeBcv(19, 119, 1)); }

void BM_SwitchBibleTabInPsalm119(benchmark::State& state)
{
    TBenchPane& b = Bench();
    b.pane->GoToVerseInVolume(Psalm119(), b.volumes->FindByFileName("kjv"));
    QAction* tabs[] = {b.pane->FindTabByVolume(b.volumes->FindByFileName("rv1909")),
                       b.pane->FindTabByVolume(b.volumes->FindByFileName("web")),
                       b.pane->FindTabByVolume(b.volumes->FindByFileName("kjv"))};
    size_t i = 0;
    for (auto _ : state) {
        b.Click(tabs[i++ % 3]);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchBibleTabInPsalm119)->Unit(benchmark::kMillisecond);

void BM_SwitchToParallelOfThree(benchmark::State& state)
{
    TBenchPane& b = Bench();
    const TVolumes three = {b.volumes->FindByFileName("kjv"), b.volumes->FindByFileName("rv1909"),
                            b.volumes->FindByFileName("web")};
    const int verse = state.range(0) ? Psalm119() : BcvToVerseIndex(MakeBcv(43, 3, 16));
    for (auto _ : state) {
        state.PauseTiming();
        b.pane->GoToVerseInVolume(verse, three.front());
        state.ResumeTiming();
        b.pane->ShowParallel(b.pane->VsRef(), three, {}, false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchToParallelOfThree)->Arg(0)->Arg(1)->ArgNames({"psalm119"})->Unit(benchmark::kMillisecond);

} // namespace
