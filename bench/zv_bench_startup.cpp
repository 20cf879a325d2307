// Start-up to the first painted chapter on the sample Bibles, in this process and
// offscreen, the way ./run.sh starts: a portable program folder holding the Bibles and
// the settings templates. "Cold" starts in a fresh folder each time (the Bible indexes
// and every cache are built); "warm" starts again in a folder a previous run left
// behind (settings, panes and caches in place). "WithStudyPane" adds copies of the
// sample commentary and dictionaries, so the study pane the first start made is restored.
#include <benchmark/benchmark.h>
#include "BenchProgram.h"
#include "RvEditor.h"

namespace {

// One run: start, show, paint the chapter; then close and shut down (not timed when
// the state says so).
void RunOnce(const QString& program, benchmark::State* timed, bool studyPane = false)
{
    std::unique_ptr<TZelvoraProgram> run = StartBenchProgram(program, {1000, 700});
    TMainReaderForm* main = run->MainWindow();
    TfmBibleView* pane = main->GetActiveBiblePane();
    if (!pane)
        throw std::runtime_error("no Bible pane");
    if (studyPane && main->GetStudyPanes().isEmpty())
        throw std::runtime_error("no study pane");
    pane->reader->grab();  // the first painted chapter
    if (timed)
        timed->PauseTiming();
    main->close();
    QCoreApplication::processEvents();
    run->Finish();
    run.reset();
    ShutdownGlobals();
    BenchAnswerBoxes({});
    if (timed)
        timed->ResumeTiming();
}

void BM_StartupCold(benchmark::State& state)
{
    BenchApplication("zv_bench_startup");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        const QString program = MakeBenchProgramFolder(root.path());
        state.ResumeTiming();
        RunOnce(program, &state);
    }
}
BENCHMARK(BM_StartupCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupWarm(benchmark::State& state)
{
    BenchApplication("zv_bench_startup");
    QTemporaryDir root;
    const QString program = MakeBenchProgramFolder(root.path());
    RunOnce(program, nullptr);  // leaves settings, panes and caches behind
    for (auto _ : state)
        RunOnce(program, &state);
}
BENCHMARK(BM_StartupWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupWarmWithStudyPane(benchmark::State& state)
{
    BenchApplication("zv_bench_startup");
    QTemporaryDir root;
    const QString program = MakeBenchProgramFolder(root.path());
    // Copies: the program may write to its modules, never to the shared samples.
    for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
        QFile::copy(BenchSamplesDir() + "/" + name, program + "Modules/" + name);
    RunOnce(program, nullptr, true);  // the first start makes the study pane; it is saved
    for (auto _ : state)
        RunOnce(program, &state, true);
}
BENCHMARK(BM_StartupWarmWithStudyPane)->Unit(benchmark::kMillisecond)->Iterations(5);

}
