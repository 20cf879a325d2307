// Start-up to the first painted chapter on the sample Bibles, in this process and
// offscreen, the way ./run.sh starts: a portable program folder holding the Bibles and
// the settings templates. "Cold" starts in a fresh folder each time (the Bible indexes
// and every cache are built); "warm" starts again in a folder a previous run left
// behind (settings, panes and caches in place).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include "BenchData.h"
#include "RvReader.h"
#include "TMainReaderForm.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvShellHooks.h"
#include "zvStartup.h"
#include "zvSystem.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "zv_bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir home;
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(v, home.path().toUtf8());
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A portable program folder on the sample Bibles.
QString MakeProgramFolder(const QString& root)
{
    const QString program = root + "/program/";
    QDir().mkpath(program + "Modules");
    QDir().mkpath(program + "Templates");
    QFile compact(program + "compact");
    compact.open(QIODevice::WriteOnly);
    for (const char* name : {"kjv.ont", "web.ont", "rv1909.ont"})
        QFile::link(BenchSamplesDir() + "/" + name, program + "Modules/" + name);
    QFile::copy(BenchSamplesDir() + "/../resources/templates/config.ini", program + "Templates/config.ini");
    return program;
}

// One run: start, show, paint the chapter; then close and shut down (not timed when
// the state says so).
void RunOnce(const QString& program, benchmark::State* timed)
{
    SetProgramFolder(program);
    InitCoreResources();
    InitGlobals();
    InstallShellHooks();
    SetMessageBoxHook([](const TMessageBoxRequest&) { return IDOK; });
    auto run = std::make_unique<TZelvoraProgram>();
    if (!run->Start({}))
        throw std::runtime_error("no main window");
    TMainReaderForm* main = run->MainWindow();
    main->resize(1000, 700);
    main->show();
    QCoreApplication::processEvents();
    TfmBibleView* pane = main->ActiveBiblePane;
    if (!pane)
        throw std::runtime_error("no Bible pane");
    pane->reader->grab();  // the first painted chapter
    if (timed)
        timed->PauseTiming();
    main->close();
    QCoreApplication::processEvents();
    run->Finish();
    run.reset();
    ShutdownGlobals();
    SetMessageBoxHook({});
    if (timed)
        timed->ResumeTiming();
}

void BM_StartupCold(benchmark::State& state)
{
    App();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        const QString program = MakeProgramFolder(root.path());
        state.ResumeTiming();
        RunOnce(program, &state);
    }
}
BENCHMARK(BM_StartupCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupWarm(benchmark::State& state)
{
    App();
    QTemporaryDir root;
    const QString program = MakeProgramFolder(root.path());
    RunOnce(program, nullptr);  // leaves settings, panes and caches behind
    for (auto _ : state)
        RunOnce(program, &state);
}
BENCHMARK(BM_StartupWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

}
