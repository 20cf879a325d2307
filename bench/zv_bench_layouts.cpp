// Layouts on the sample Bibles, offscreen, in a portable program started in this
// process: capturing six panes as a layout text, applying a layout of four panes once
// the panes' caches are warm, and opening the Layout menu with 50 user layouts.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>
#include "BenchData.h"
#include "TMainReaderForm.h"
#include "TUserDataManager.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvShellHooks.h"
#include "zvStartup.h"
#include "zvSystem.h"

namespace {

struct TBenchLayouts {
    std::unique_ptr<QApplication> app;
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;

    TBenchLayouts()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(v, root.path().toUtf8());
        static int argc = 1;
        static char name[] = "zv_bench_layouts";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const QString program = root.path() + "/program/";
        QDir().mkpath(program + "Modules");
        QDir().mkpath(program + "Templates");
        QFile compact(program + "compact");
        compact.open(QIODevice::WriteOnly);
        for (const char* file : {"kjv.ont", "web.ont", "rv1909.ont"})
            QFile::link(BenchSamplesDir() + "/" + file, program + "Modules/" + file);
        QFile::copy(BenchSamplesDir() + "/../resources/templates/config.ini", program + "Templates/config.ini");
        SetProgramFolder(program);
        InitCoreResources();
        InitGlobals();
        InstallShellHooks();
        SetMessageBoxHook([](const TMessageBoxRequest&) { return IDYES; });
        run = std::make_unique<TZelvoraProgram>();
        if (!run->Start({}))
            throw std::runtime_error("no main window");
        main = run->MainWindow();
        main->resize(1200, 800);
        main->show();
        QCoreApplication::processEvents();
    }
    // A layout of that many Bible and Bible search panes, numbered from 1.
    void Arrange(int bibles, int searches)
    {
        main->ApplyLayout("[general]\r\n");
        for (int i = 1; i < bibles; ++i)
            main->actNewBibleView->trigger();
        for (int i = 0; i < searches; ++i)
            main->actNewSearchView->trigger();
        QCoreApplication::processEvents();
    }
};

TBenchLayouts& Bench()
{
    static TBenchLayouts bench;
    return bench;
}

void BM_CaptureSixPanes(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    b.Arrange(3, 3);
    qsizetype size = 0;
    for (auto _ : state)
        size = b.main->CaptureLayout().size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_CaptureSixPanes)->Unit(benchmark::kMillisecond);

void BM_ApplyFourPanesWarm(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    b.Arrange(2, 2);
    const QString layout = b.main->CaptureLayout();
    b.main->ApplyLayout(layout);  // warm: the chapters and search data are cached
    for (auto _ : state) {
        b.main->ApplyLayout(layout);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyFourPanesWarm)->Unit(benchmark::kMillisecond);

void BM_OpenLayoutMenuWith50UserLayouts(benchmark::State& state)
{
    TBenchLayouts& b = Bench();
    TLayouts* store = UserDataManager->GetLayouts();
    for (int i = 1; i <= 50; ++i)
        store->AddLayout(QStringLiteral("Layout %1").arg(51 - i), QStringLiteral("[general]\r\n"), false);
    b.main->FillUserLayouts();
    for (auto _ : state) {
        b.main->cmdLayout->popup(QPoint(20, 20));
        QCoreApplication::processEvents();  // laid out and painted
        b.main->cmdLayout->hide();
    }
}
BENCHMARK(BM_OpenLayoutMenuWith50UserLayouts)->Unit(benchmark::kMillisecond);

}  // namespace
