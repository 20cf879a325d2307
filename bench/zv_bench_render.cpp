// The Bible renderer on the bundled samples, from loaded options to a finished document:
// Psalm 119 (176 verses) in three Bibles side by side with Strong's numbers, notes and
// cross-references shown, and John 3 in one Bible. Opening the volumes (and building
// their side indexes) happens once, outside the timings.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "RvBibleUtil.h"
#include "TParsingHelper.h"
#include "TVolume.h"
#include "TdataMod.h"
#include "zvSettings.h"

namespace {

TVolume* Volume(const char* file)
{
    UseBenchFolders();
    static std::map<QByteArray, std::unique_ptr<TVolume>>& volumes = Bench::Keep<std::map<QByteArray, std::unique_ptr<TVolume>>>();
    auto& v = volumes[file];
    if (!v)
        v = std::make_unique<TVolume>(std::make_unique<TBibleModule>(BenchSamplesDir() + u'/' + QLatin1String(file)),
                                      QStringList{});
    return v.get();
}

// A pane's section with the defaults of the catalogue: Strong's numbers, morphology,
// footnotes and cross-references on.
void Render(benchmark::State& state, const TVolumes& volumes, TBCV verse)
{
    TTntMemIniFileEx ini;
    ini.WriteString(QStringLiteral("tlbx.bench"), QStringLiteral("dbv.strongs"), QStringLiteral("1"));
    TParsingHelper s;
    RvDocument doc(dataMod().CopyBibleStyle());
    const TVsRefArray marks = VerseIndexToVsRefArray(BcvToVerseIndex(verse));
    int items = 0;
    for (auto _ : state) {
        RvBibleUtil::LoadViewOptions(s, volumes.front(), "tlbx.bench", &ini);
        RvBibleUtil::RenderVolumes(doc, volumes, {}, s, marks);
        items = doc.Main().ItemCount();
    }
    state.counters["items"] = items;
}

void BM_RenderPsalm119InThreeBibles(benchmark::State& state)
{
    Render(state, {Volume("kjv.ont"), Volume("rv1909.ont"), Volume("web.ont")}, MakeBcv(19, 119, 1));
}
BENCHMARK(BM_RenderPsalm119InThreeBibles)->Unit(benchmark::kMillisecond);

void BM_RenderJohn3InOneBible(benchmark::State& state)
{
    Render(state, {Volume("kjv.ont")}, MakeBcv(43, 3, 1));
}
BENCHMARK(BM_RenderJohn3InOneBible)->Unit(benchmark::kMillisecond);

} // namespace
