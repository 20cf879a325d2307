// Study modules on the bundled samples: looking up words in the Strong's dictionary (the
// study pane marks modules this way for every clicked word) and building the search data
// of the commentary.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "BenchData.h"
#include "TModule.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace {

class TBenchModule : public TModule {
public:
    TBenchModule(TModuleKind kind, const QString& path)
        : TModule(kind, Open(path), ReadConfig(path), path), m_kind(kind)
    {
    }
    TModuleKind GetKind() const override { return m_kind; }

private:
    static sqlite3* Open(const QString& path) { return OpenModuleDatabase(path, TModuleOpenMode::ReadWrite); }
    static std::unique_ptr<TModuleConfig> ReadConfig(const QString& path)
    {
        sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadOnly);
        auto config = std::make_unique<TModuleConfig>();
        config->ReadFrom(db);
        sql_close(db);
        return config;
    }
    TModuleKind m_kind;
};

// A writable copy of a sample in a folder that lives for the whole run.
QString SampleCopy(const QString& name)
{
    static QTemporaryDir& dir = Bench::Keep<QTemporaryDir>();
    const QString path = dir.path() + u'/' + name;
    if (!QFile::exists(path)) {
        if (!QFile::copy(BenchSamplesDir() + u'/' + name, path))
            qFatal("cannot copy %s", qPrintable(name));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return path;
}

TBenchModule& Strongs()
{
    static TBenchModule& module = Bench::Keep<TBenchModule>(mkDictionary, SampleCopy(QStringLiteral("strongs.dct.zvm")));
    static const bool indexed = [] {
        if (module.NeedsTopicsWordIndex())
            module.BuildTopicsWordIndex();
        return true;
    }();
    (void)indexed;
    return module;
}

// Strong's numbers, an original word, a word found only through its folded form, and one
// that needs the stem search.
void BM_StrongsFindTopicByWord(benchmark::State& state)
{
    TBenchModule& m = Strongs();
    const QStringList words{QStringLiteral("G25"), QStringLiteral("H430"), QString::fromUtf8("\xCE\xB1\xCE\xB3\xCE\xB1\xCF\x80\xCE\xB1\xCF\x89"),
                            QStringLiteral("h1"), QStringLiteral("g5368")};
    qsizetype i = 0;
    for (auto _ : state) {
        bool fuzzy = false;
        benchmark::DoNotOptimize(m.FindTopicByWord(words[i], fuzzy));
        i = (i + 1) % words.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrongsFindTopicByWord)->Unit(benchmark::kMicrosecond);

void BM_StrongsFindTopicByStem(benchmark::State& state)
{
    TBenchModule& m = Strongs();
    for (auto _ : state) {
        bool fuzzy = true;
        benchmark::DoNotOptimize(m.FindTopicByWord(QStringLiteral("loveth"), fuzzy));
    }
}
BENCHMARK(BM_StrongsFindTopicByStem)->Unit(benchmark::kMicrosecond);

void BM_StrongsBuildWordIndex(benchmark::State& state)
{
    TBenchModule& m = Strongs();
    for (auto _ : state)
        m.BuildTopicsWordIndex();
}
BENCHMARK(BM_StrongsBuildWordIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CommentaryBuildSearchData(benchmark::State& state)
{
    static TBenchModule& m = Bench::Keep<TBenchModule>(mkCommentary, SampleCopy(QStringLiteral("mhcc.cmt.zvm")));
    for (auto _ : state)
        m.BuildSearchIndex(true, true);
    state.counters["topics"] = sql_scalar_int(m.Db, "select count(*) from content_search", 0);
}
BENCHMARK(BM_CommentaryBuildSearchData)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
