// Parsing the link targets of one chapter: what hovering and clicking through a rendered
// chapter costs. The targets are those the markup converter writes for John 3 of the
// bundled KJV, one Strong's link per Strong's tag, resolved against the bundled Strong's
// dictionary through a module manager, as the program resolves them; and the same
// targets with nothing to resolve them (the parser's own cost).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include "BenchData.h"
#include "BenchStudyEnv.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TURLData.h"
#include "zvAppContext.h"
#include "zvLinks.h"
#include "zvConst.h"
#include "zvPcre.h"

namespace {

QByteArrayList John3Verses()
{
    QFile f(BenchSamplesDir() + QStringLiteral("/kjv.ont"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    const QByteArrayList lines = f.readAll().split('\n');  // line n is verse index n
    const int first = GlobalUtils::EncodeVerseIndex(43, 3, 1);
    const int next = GlobalUtils::EncodeVerseIndex(43, 4, 1);
    return lines.mid(first - 1, next - first);
}

struct TChapterLinks {
    QByteArrayList targets;
};

const TChapterLinks& John3()
{
    static const TChapterLinks links = [] {
        const TPcrePtr tag = TPcre::Compile(R"(<W([GH]\d+)([XxSs])?>)");
        TChapterLinks out;
        for (const QByteArray& verse : John3Verses()) {
            for (const TPcreMatch& m : tag->MatchAll(verse)) {
                const char flag = m.Group(2).isEmpty() ? 0 : char(m.Group(2).toUpper()[0]);
                out.targets += ZvLinks::MakeStrongTarget(ZvLinks::NameStrong, m.Group(1), false,
                                                         flag == 'X'   ? ZvLinks::TStrongFlag::InOrig
                                                         : flag == 'S' ? ZvLinks::TStrongFlag::SameAsPrev
                                                                       : ZvLinks::TStrongFlag::None);
            }
        }
        if (out.targets.isEmpty())
            qFatal("no Strong's tags in John 3");
        return out;
    }();
    return links;
}

// A module manager holding the bundled Strong's dictionary (its topics loaded, which
// makes its word index), chosen for the section the links are parsed for.
struct TStrongsRun {
    TBenchStudyEnv env{"zv_bench_links"};
    std::unique_ptr<TModuleManager> modules;
    TStrongsRun()
    {
        modules = std::make_unique<TModuleManager>();
        const TModulePtr strongs = env.Open<TStrongDictionary>(QStringLiteral("strongs.dct.zvm"));
        strongs->LoadTopics(0);
        modules->AddModule(strongs);
        GetConfig()->WriteString(QStringLiteral("bible"), QStringLiteral("dbv.strongs.dct"), strongs->Id);
    }
};

TStrongsRun& Run()
{
    static TStrongsRun& run = Bench::Keep<TStrongsRun>();
    return run;
}

void BM_ParseURLJohn3StrongLinks(benchmark::State& state)
{
    const QByteArrayList& targets = John3().targets;
    const TProvided<TModuleManager> modules(Run().modules.get());
    for (auto _ : state) {
        for (const QByteArray& t : targets) {
            const IURLDataPtr link = ParseURL(t, nullptr, QStringLiteral("bible"));
            if (!link->IsValid())
                state.SkipWithError("a Strong's link did not resolve");
            benchmark::DoNotOptimize(link);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * targets.size());
    state.counters["links"] = double(targets.size());
}
BENCHMARK(BM_ParseURLJohn3StrongLinks)->Unit(benchmark::kMicrosecond);

// The same targets with nothing to resolve them: the grammar alone.
void BM_ParseURLJohn3Unresolved(benchmark::State& state)
{
    const QByteArrayList& targets = John3().targets;
    Run();  // the program's context, without a module manager
    for (auto _ : state)
        for (const QByteArray& t : targets)
            benchmark::DoNotOptimize(ParseURL(t));
    state.SetItemsProcessed(int64_t(state.iterations()) * targets.size());
}
BENCHMARK(BM_ParseURLJohn3Unresolved)->Unit(benchmark::kMicrosecond);

} // namespace
