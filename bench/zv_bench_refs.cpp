// Verse reference conversions over the whole Bible: these run for every verse rendered,
// searched or stored, so they must stay plain table look-ups.
#include <benchmark/benchmark.h>
#include <vector>
#include "zvConst.h"

static void BM_BcvToVerseIndex(benchmark::State& state)
{
    std::vector<TBCV> all;
    all.reserve(MaxVerseIndex);
    for (int i = 1; i <= MaxVerseIndex; ++i)
        all.push_back(VerseIndexToBcv(i));
    for (auto _ : state) {
        int64_t sum = 0;
        for (TBCV bcv : all)
            sum += BcvToVerseIndex(bcv);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * MaxVerseIndex);
}
BENCHMARK(BM_BcvToVerseIndex);

static void BM_VerseIndexToBcv(benchmark::State& state)
{
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int i = 1; i <= MaxVerseIndex; ++i)
            sum += VerseIndexToBcv(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * MaxVerseIndex);
}
BENCHMARK(BM_VerseIndexToBcv);
