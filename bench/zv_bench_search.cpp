// Bible searches over the whole bundled KJV, one core, in-process, as a search run does
// them: every verse read from the volume, turned into plain text and evaluated. Each
// iteration is a fresh run (new parser, new window of verse texts).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchData.h"
#include "TSearchVerseTexts.h"
#include "TVolume.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvFoldings.h"
#include "zvMarkupFilters.h"
#include "zvPcre.h"

namespace {

// The volumes' cache files go to a folder of their own, never into the user's.
TVolume& Sample(const QString& name)
{
    static QTemporaryDir home;
    static std::map<QString, std::unique_ptr<TVolume>> volumes;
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

void BM_SearchKjvPhrase(benchmark::State& state) { RunKjvQuery(state, "\"the lord thy god\""); }
BENCHMARK(BM_SearchKjvPhrase)->Unit(benchmark::kMillisecond);

void BM_SearchKjvWildcard(benchmark::State& state) { RunKjvQuery(state, "lov*"); }
BENCHMARK(BM_SearchKjvWildcard)->Unit(benchmark::kMillisecond);

void BM_SearchKjvStrongs(benchmark::State& state) { RunKjvQuery(state, "G25"); }
BENCHMARK(BM_SearchKjvStrongs)->Unit(benchmark::kMillisecond);

void BM_SearchKjvNearVerses(benchmark::State& state) { RunKjvQuery(state, "faith #3 hope"); }
BENCHMARK(BM_SearchKjvNearVerses)->Unit(benchmark::kMillisecond);

void BM_SearchKjvNearWords(benchmark::State& state) { RunKjvQuery(state, "faith @10 hope"); }
BENCHMARK(BM_SearchKjvNearWords)->Unit(benchmark::kMillisecond);

// A regular-expression pass as the search pane makes it on a Unicode Bible while ignoring
// case: plain text, folded, matched as UTF-8.
int RegexVolume(TVolume& volume, const TPcre& re)
{
    int hits = 0;
    QByteArray text;
    for (int v = volume.GetFirstVerse(); v <= volume.GetLastVerse(); ++v) {
        volume.GetVerseText(v, nullptr, text, nullptr, nullptr, vmSearchRules);
        Filters::ToPlainText(text);
        hits += re.Match(WideToUtf8(Foldings::Fold(Utf8ToWide(text))));
    }
    return hits;
}

void BM_SearchKjvRegex(benchmark::State& state)
{
    const TPcrePtr re = TPcre::Compile("lov(e|ed|eth)\\b.*god", PcreOpt::Utf8 | PcreOpt::Ungreedy);
    int hits = RegexVolume(Kjv(), *re);
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = RegexVolume(Kjv(), *re));
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SearchKjvRegex)->Unit(benchmark::kMillisecond);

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
}
BENCHMARK(BM_SearchThreeBibles)->Unit(benchmark::kMillisecond);

} // namespace
