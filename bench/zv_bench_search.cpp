// Bible searches over the whole bundled KJV, one core, in-process, as a search run does
// them: every verse read from the volume, turned into plain text and evaluated. Each
// iteration is a fresh run (new parser, new window of verse texts); the Bible's search
// texts (plain and folded) are kept between runs as the program keeps them, made by the
// first run, except in the first-search benchmark.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchData.h"
#include "TSearchTextCache.h"
#include "TSearchVerseTexts.h"
#include "TVolume.h"
#include "zvFolders.h"
#include "zvPcre.h"
#include "zvSearchRegex.h"

namespace {

// The volumes' cache files go to a folder of their own, never into the user's.
TVolume& Sample(const QString& name)
{
    static QTemporaryDir& home = Bench::Keep<QTemporaryDir>();
    static std::map<QString, std::unique_ptr<TVolume>>& volumes = Bench::Keep<std::map<QString, std::unique_ptr<TVolume>>>();
    if (volumes.empty()) {
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        ForgetFolders();
    }
    std::unique_ptr<TVolume>& v = volumes[name];
    if (!v)
        v = std::make_unique<TVolume>(std::make_unique<TBibleModule>(BenchSamplesDir() + "/" + name), QStringList{});
    return *v;
}

TVolume& Kjv() { return Sample(QStringLiteral("kjv.ont")); }

// One search run over a volume; returns the number of hits.
int SearchVolume(TVolume& volume, const QString& query, bool ignoreCase = true, bool wholeWords = true)
{
    TSearchVerseTexts texts(volume);
    TaaSearchParser parser(query, true, 5, 2, 1, ignoreCase, wholeWords, volume.CodePage, texts.WideTextEvent(),
                           texts.TextEvent(), volume.IsUtf8());
    int hits = 0;
    for (int v = volume.GetFirstVerse(); v <= volume.GetLastVerse(); ++v) {
        int from = 0, to = 0;
        hits += texts.EvaluateVerse(parser, v, from, to);
    }
    return hits;
}

void RunKjvQuery(benchmark::State& state, const char* query)
{
    int hits = SearchVolume(Kjv(), QString::fromUtf8(query));  // warm: the file in the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = SearchVolume(Kjv(), QString::fromUtf8(query)));
    state.counters["hits"] = hits;
}

void BM_SearchKjvTwoWordAnd(benchmark::State& state) { RunKjvQuery(state, "love God"); }
BENCHMARK(BM_SearchKjvTwoWordAnd)->Unit(benchmark::kMillisecond);

// The first search of a Bible in a session, which makes its search texts on the way.
void BM_SearchKjvFirstSearch(benchmark::State& state)
{
    int hits = SearchVolume(Kjv(), QStringLiteral("love God"));
    for (auto _ : state) {
        TSearchTextCache::Forget(&Kjv());
        benchmark::DoNotOptimize(hits = SearchVolume(Kjv(), QStringLiteral("love God")));
    }
    state.counters["hits"] = hits;
    state.counters["cacheMB"] = double(TSearchTextCache::For(Kjv(), nullptr)->Bytes()) / (1 << 20);
}
BENCHMARK(BM_SearchKjvFirstSearch)->Unit(benchmark::kMillisecond);

void BM_SearchKjvPhrase(benchmark::State& state) { RunKjvQuery(state, "\"the lord thy god\""); }
BENCHMARK(BM_SearchKjvPhrase)->Unit(benchmark::kMillisecond);

void BM_SearchKjvWildcard(benchmark::State& state) { RunKjvQuery(state, "lov*"); }
BENCHMARK(BM_SearchKjvWildcard)->Unit(benchmark::kMillisecond);

void BM_SearchKjvStrongs(benchmark::State& state) { RunKjvQuery(state, "G25"); }
BENCHMARK(BM_SearchKjvStrongs)->Unit(benchmark::kMillisecond);

void BM_SearchKjvTranslatedAs(benchmark::State& state) { RunKjvQuery(state, "G26 > love"); }
BENCHMARK(BM_SearchKjvTranslatedAs)->Unit(benchmark::kMillisecond);

void BM_SearchKjvLeadingWildcard(benchmark::State& state) { RunKjvQuery(state, "*eth"); }
BENCHMARK(BM_SearchKjvLeadingWildcard)->Unit(benchmark::kMillisecond);

void BM_SearchKjvNearVerses(benchmark::State& state) { RunKjvQuery(state, "faith #3 hope"); }
BENCHMARK(BM_SearchKjvNearVerses)->Unit(benchmark::kMillisecond);

void BM_SearchKjvNearWords(benchmark::State& state) { RunKjvQuery(state, "faith @10 hope"); }
BENCHMARK(BM_SearchKjvNearWords)->Unit(benchmark::kMillisecond);

// A regular-expression run as the search pane makes it while ignoring case: the pattern
// compiled for the Bible, each verse matched on the run's search texts, its hit ranges
// kept.
int RegexVolume(TVolume& volume, const QString& query)
{
    const std::shared_ptr<TPcre> re = SearchRegex::Compile(query, volume.IsUtf8(), true, volume.CodePage);
    TSearchVerseTexts texts(volume);
    int hits = 0;
    for (int v = volume.GetFirstVerse(); v <= volume.GetLastVerse(); ++v) {
        TVsRef ref;
        ref.VerseIndex = int16_t(v);
        hits += SearchRegex::MatchVerse(*re, texts, v, true, ref);
    }
    return hits;
}

void RunKjvRegex(benchmark::State& state, const char* query)
{
    int hits = RegexVolume(Kjv(), QString::fromUtf8(query));
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = RegexVolume(Kjv(), QString::fromUtf8(query)));
    state.counters["hits"] = hits;
}

void BM_SearchKjvRegex(benchmark::State& state) { RunKjvRegex(state, "lov(e|ed|eth)\\b.*god"); }
BENCHMARK(BM_SearchKjvRegex)->Unit(benchmark::kMillisecond);

void BM_SearchKjvRegexAnchored(benchmark::State& state) { RunKjvRegex(state, "^paul"); }
BENCHMARK(BM_SearchKjvRegexAnchored)->Unit(benchmark::kMillisecond);

// The same query over each sample Bible alone: the three-Bible run below should take no
// more than these together.
void BM_SearchOneBible(benchmark::State& state)
{
    static const char* const names[] = {"kjv.ont", "rv1909.ont", "web.ont"};
    TVolume& volume = Sample(names[state.range(0)]);
    int hits = SearchVolume(volume, QStringLiteral("love God"));
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = SearchVolume(volume, QStringLiteral("love God")));
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SearchOneBible)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same query over the three sample Bibles in one run.
void BM_SearchThreeBibles(benchmark::State& state)
{
    TVolume* volumes[] = {&Kjv(), &Sample("rv1909.ont"), &Sample("web.ont")};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (TVolume* v : volumes)
            hits += SearchVolume(*v, QStringLiteral("love God"));
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["cacheMB"] = double(TSearchTextCache::CachedBytes()) / (1 << 20);
}
BENCHMARK(BM_SearchThreeBibles)->Unit(benchmark::kMillisecond);

} // namespace
