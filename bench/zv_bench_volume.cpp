// Bible volumes on the bundled samples: building the line index of the KJV, reading
// every verse in canonical order (first pass after opening and warm), and opening the
// three sample Bibles through discovery and the volume manager, with and without
// their cache files.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "BenchData.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "zvModuleFiles.h"

namespace {

QString Kjv() { return BenchSamplesDir() + QStringLiteral("/kjv.ont"); }

const QStringList& SampleFiles()
{
    static const QStringList files = {BenchSamplesDir() + "/kjv.ont", BenchSamplesDir() + "/rv1909.ont",
                                      BenchSamplesDir() + "/web.ont"};
    return files;
}

void BM_BuildKjvLineIndex(benchmark::State& state)
{
    UseBenchFolders();
    TBibleModule module(Kjv());
    for (auto _ : state)
        module.BuildIndex();
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(Kjv()).size());
}
BENCHMARK(BM_BuildKjvLineIndex)->Unit(benchmark::kMillisecond);

int ReadAllVerses(TVolume& volume)
{
    QByteArray text;
    int bytes = 0;
    for (int vi = 1; vi <= MaxVerseIndex; ++vi) {
        volume.GetVerseText(vi, nullptr, text, nullptr, nullptr, vmAllRules);
        bytes += int(text.size());
    }
    return bytes;
}

// The first pass over a freshly opened volume (its caches exist): every book is read
// from the file once.
void BM_GetVerseTextKjvCold(benchmark::State& state)
{
    UseBenchFolders();
    { TVolume warmUp(std::make_unique<TBibleModule>(Kjv()), {}); }
    for (auto _ : state) {
        state.PauseTiming();
        auto volume = std::make_unique<TVolume>(std::make_unique<TBibleModule>(Kjv()), QStringList{});
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadAllVerses(*volume));
        state.PauseTiming();
        volume.reset();
        state.ResumeTiming();
    }
    state.counters["verses"] = MaxVerseIndex;
}
BENCHMARK(BM_GetVerseTextKjvCold)->Unit(benchmark::kMillisecond);

void BM_GetVerseTextKjvWarm(benchmark::State& state)
{
    UseBenchFolders();
    TVolume volume(std::make_unique<TBibleModule>(Kjv()), {});
    ReadAllVerses(volume);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAllVerses(volume));
    state.counters["verses"] = MaxVerseIndex;
}
BENCHMARK(BM_GetVerseTextKjvWarm)->Unit(benchmark::kMillisecond);

void OpenSamples()
{
    TFileManager::Finalize();
    SetProgramFolder(BenchSamplesDir());
    TFileManager::Initialize();
    TVolumeManager manager;
    if (manager.Count != 3)
        qFatal("expected the three sample Bibles, got %d", manager.Count);
}

// No cache files: every line index, side index is built.
void BM_OpenSampleBiblesCold(benchmark::State& state)
{
    UseBenchFolders();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& file : SampleFiles())
            DeleteCacheFiles(file);
        state.ResumeTiming();
        OpenSamples();
    }
}
BENCHMARK(BM_OpenSampleBiblesCold)->Unit(benchmark::kMillisecond);

void BM_OpenSampleBiblesWithCaches(benchmark::State& state)
{
    UseBenchFolders();
    OpenSamples();
    for (auto _ : state)
        OpenSamples();
}
BENCHMARK(BM_OpenSampleBiblesWithCaches)->Unit(benchmark::kMillisecond);

} // namespace
