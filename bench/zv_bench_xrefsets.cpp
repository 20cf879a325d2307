// Cross-reference sets on the bundled Bibles: copying all of WEB's cross references into a
// new, empty user set (the organiser's "copy of the following" for a new set), each round
// into a fresh set file.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include <memory>

#include "BenchPaneApp.h"
#include "TBXrefs.h"
#include "TVolume.h"

namespace {

struct TBenchXrefs : TBenchPaneApp {
    TVolume* web = nullptr;
    TBenchXrefs() : TBenchPaneApp("zv_bench_xrefsets")
    {
        for (TVolume* v : volumes->Volumes)
            if (v->GetFileName().endsWith(QLatin1String("web.ont")))
                web = v;
    }
};

TBenchXrefs& Bench()
{
    static TBenchXrefs& bench = Bench::Keep<TBenchXrefs>();
    return bench;
}

void BM_CopyBibleXrefsIntoNewSet(benchmark::State& state)
{
    TBenchXrefs& b = Bench();
    if (!b.web || !b.web->HasXrefs()) {
        state.SkipWithError("WEB with cross references not found");
        return;
    }
    TBXrefs& source = *b.web->GetXrefsTable();
    const QString path = GetUserDataFolder() + "/bench.xrefs.zvm";
    int64_t pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto set = std::make_unique<TBXrefs>(path, nullptr, "xrefs", true, QStringLiteral("Bench"), true);
        state.ResumeTiming();
        set->MergeFrom(source);
        state.PauseTiming();
        pairs = sql_scalar_int(set->Db(), "select count(*) from xrefs", 0);
        set.reset();
        state.ResumeTiming();
    }
    state.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_CopyBibleXrefsIntoNewSet)->Unit(benchmark::kMillisecond);

} // namespace
