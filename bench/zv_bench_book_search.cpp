// The book search over the three sample study modules (MHCC commentary, Nave's, Strong's):
// one word, a phrase and two words per module with search data present; the first search
// of a module without search data (built, then searched); the results tree filled with
// 3,946 hits; a hit shown in a study pane with its words marked; stepping to the next mark.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <array>

#include <QApplication>
#include <QFile>
#include <QTreeView>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TBookSearchResultsModel.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "TSearchLibraryServices.h"
#include "TSearchWordMarker.h"
#include "zvAppContext.h"
#include "zvBookSearchRun.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_book_search");
    // The search library's matchers and the study panes' search-word marks, provided as the
    // program provides them.
    struct TSearchRun {
        TSearchLibraryServices search;
        TSearchWordMarker marks;
        TSearchRun()
        {
            BenchContext().Provide<ILocateMatcher>(&search);
            BenchContext().Provide<IMorphTagMatcher>(&search);
            BenchContext().Provide<IVolumeObserver>(&search);
            BenchContext().Provide<ISearchWordMarker>(&marks);
        }
        ~TSearchRun()
        {
            BenchContext().Withdraw<ILocateMatcher>(&search);
            BenchContext().Withdraw<IMorphTagMatcher>(&search);
            BenchContext().Withdraw<IVolumeObserver>(&search);
            BenchContext().Withdraw<ISearchWordMarker>(&marks);
        }
    };
    [[maybe_unused]] static TSearchRun& run = Bench::Keep<TSearchRun>();
    return env;
}

const char* const Files[] = {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"};

TModulePtr OpenSample(int index)
{
    switch (index) {
    case 0:
        return Env().Open<TCommentary>(QString::fromLatin1(Files[0]));
    case 1:
        return Env().Open<TDictionary>(QString::fromLatin1(Files[1]));
    default:
        return Env().Open<TStrongDictionary>(QString::fromLatin1(Files[2]));
    }
}

// The sample opened once per run, its search data built before anything is timed.
TModulePtr SearchReady(int index)
{
    static std::array<TModulePtr, 3>& modules = Bench::Keep<std::array<TModulePtr, 3>>();
    if (!modules[index]) {
        modules[index] = OpenSample(index);
        modules[index]->BuildSearchIndex(true, false);
    }
    return modules[index];
}

TBookSearchOptions Options(uint8_t type)
{
    TBookSearchOptions o;
    o.SearchType = type;
    return o;
}

void RunQuery(benchmark::State& state, const QString& input, uint8_t type)
{
    const TModulePtr module = SearchReady(int(state.range(0)));
    const QStringList words = BookSearch::SearchWords(input, type);
    TBookSearchRunHooks hooks;
    int hits = 0;
    for (auto _ : state)
        hits = BookSearch::SearchModule(module, words, Options(type), hooks);
    state.SetLabel((QString::fromLatin1(Files[state.range(0)]) + QStringLiteral(": %1 hits").arg(hits)).toStdString());
}

void BM_OneWord(benchmark::State& state) { RunQuery(state, QStringLiteral("grace"), TBookSearchOptions::AnyWord); }
void BM_Phrase(benchmark::State& state) { RunQuery(state, QStringLiteral("love of god"), TBookSearchOptions::Phrase); }
void BM_TwoWordsAny(benchmark::State& state)
{
    RunQuery(state, QStringLiteral("grace mercy"), TBookSearchOptions::AnyWord);
}
void BM_TwoWordsAll(benchmark::State& state)
{
    RunQuery(state, QStringLiteral("grace mercy"), TBookSearchOptions::AllWords);
}
void BM_Expression(benchmark::State& state)
{
    RunQuery(state, QStringLiteral("grac(e|ious)"), TBookSearchOptions::RegularExpression);
}

// A fresh copy without search data each time: the data is built, then searched.
void BM_FirstSearchBuildsSearchData(benchmark::State& state)
{
    const QString file = QString::fromLatin1(Files[state.range(0)]);
    const QStringList words{QStringLiteral("grace")};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = QStringLiteral("first%1.").arg(n++) + file;
        const QString path = Env().home.path() + u'/' + copy;
        QFile::copy(BenchSamplesDir() + u'/' + file, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TModulePtr module = state.range(0) == 0   ? TModulePtr(Env().Open<TCommentary>(copy))
                            : state.range(0) == 1 ? TModulePtr(Env().Open<TDictionary>(copy))
                                                  : TModulePtr(Env().Open<TStrongDictionary>(copy));
        state.ResumeTiming();
        BookSearch::RunScope({module}, words, Options(TBookSearchOptions::AnyWord), TBookSearchRunHooks());
        state.PauseTiming();
        module.reset();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

// The pane's tree filled with the hits of three modules (3,946 in all) and painted.
void BM_FillResultsTree(benchmark::State& state)
{
    Env();
    TfmBookSearch pane;
    pane.resize(400, 700);
    pane.show();
    QApplication::processEvents();
    // "god" or "lord" in MHCC, Nave's and Strong's: their hits, cut to 3,946.
    std::vector<TBookSearchHits> hits;
    TBookSearchRunHooks collect;
    collect.AddResults = [&hits](TBookSearchHits&& h) { hits.push_back(std::move(h)); };
    for (int i = 0; i < 3; ++i)
        BookSearch::SearchModule(SearchReady(i), {QStringLiteral("god"), QStringLiteral("lord")},
                                 Options(TBookSearchOptions::AnyWord), collect);
    size_t total = 0;
    for (TBookSearchHits& h : hits) {
        const size_t keep = std::min(h.TopicIds.size(), 3946 - total);
        h.TopicIds.resize(keep);
        total += keep;
    }
    for (auto _ : state) {
        state.PauseTiming();
        pane.Results.clear();
        pane.ResultsModel->Rebuild();
        QApplication::processEvents();
        state.ResumeTiming();
        for (const TBookSearchHits& h : hits)
            pane.Results.push_back(h);
        pane.ResultsModel->Rebuild();
        pane.vt->expandAll();
        pane.vt->viewport()->repaint();
    }
    state.SetLabel(QStringLiteral("%1 hits").arg(total).toStdString());
}

// A Nave's hit for "grace" shown in a study pane with every match marked, then the caret
// stepped to the next mark.
struct TStudyPane {
    TModulePtr naves = SearchReady(1);
    TfmBookView pane;
    int32_t topic = 0;
    int32_t other = 0;
    TTopicSearchWords words;
    TStudyPane()
    {
        naves->LoadTopics(0);
        pane.resize(900, 700);
        pane.SetModules({naves});
        pane.show();
        bool fuzzy = false;
        topic = naves->FindTopicByWord(QStringLiteral("GRACE"), fuzzy);
        other = naves->FindTopicByWord(QStringLiteral("FAITH"), fuzzy);
        words.Words = QStringList{QStringLiteral("grace")};
        pane.ShowTopic(other, naves);
        QApplication::processEvents();
    }
};

void BM_HitShownWithMarks(benchmark::State& state)
{
    TStudyPane s;
    for (auto _ : state) {
        state.PauseTiming();
        s.pane.ShowTopic(s.other, s.naves);
        QApplication::processEvents();
        state.ResumeTiming();
        s.pane.TryShowTopic(s.naves, s.topic, false, true, &s.words);
        s.pane.reader->viewport()->repaint();
    }
}

void BM_NextMark(benchmark::State& state)
{
    TStudyPane s;
    s.pane.TryShowTopic(s.naves, s.topic, false, true, &s.words);
    QApplication::processEvents();
    for (auto _ : state) {
        s.pane.NavSearchMatch(true);
        s.pane.reader->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_OneWord)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phrase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWordsAny)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWordsAll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expression)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearchBuildsSearchData)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FillResultsTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitShownWithMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMark)->Unit(benchmark::kMillisecond);
