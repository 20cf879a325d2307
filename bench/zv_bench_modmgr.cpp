// The module manager's start on the bundled study modules plus 200 generated ones: the
// first start (no cache, word indexes still to build) and the usual start (cache present),
// and the look-ups a Bible view makes in the Strong's dictionary the manager chose.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchData.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "zvFolders.h"
#include "zvModuleCreation.h"
#include "zvModuleFiles.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace {

constexpr int kGenerated = 200;

// Data and cache folders of the run, so the user's own modules are never scanned.
QTemporaryDir& Home()
{
    static QTemporaryDir& home = Bench::Keep<QTemporaryDir>();
    static const bool set = [] {
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
        ForgetFolders();
        EnsureFolder(GetCacheFolder());
        return true;
    }();
    (void)set;
    return home;
}

void MakeModule(const QString& path, int n)
{
    const int type = 1 + n % 4;  // dictionary, commentary, book, media
    const QByteArray id = "gen" + QByteArray::number(n);
    const QByteArrayList tables =
        type == 2 ? QByteArrayList{ModuleFormat::CreateBibleRefsSql, ModuleFormat::CreateBibleRefsIndexSql}
                  : QByteArrayList{ModuleFormat::CreateTopicsSql, ModuleFormat::CreateTopicsOrderIndexSql};
    sqlite3* db = ModuleCreation::WriteNewFile(path, tables + QByteArrayList{ModuleFormat::CreateContentSql,
                                                                             ModuleFormat::CreateConfigSql},
                                               {{"type", type},
                                                {"id", id},
                                                {"title", "Generated module " + QByteArray::number(n)},
                                                {"abbrev", id},
                                                {"description", "A module made for the benchmark"}});
    sql_exec(db, "pragma synchronous=off; begin;");
    for (int t = 1; t <= 50; ++t) {
        if (type == 2)
            sql_exec_params(db, "insert into bible_refs(bi, ci, fvi, tvi) values(?,?,?,?)", {1 + t % 66, 1, t, t});
        else
            sql_exec_params(db, "insert into topics(id, subject, rel_order) values(?,?,?)",
                            {t, "Topic number " + QByteArray::number(t), t});
        sql_exec_params(db, "insert into content(topic_id, data) values(?,?)", {t, QByteArray("{\\rtf1 text}")});
    }
    sql_exec(db, "commit;");
    sql_close(db);
}

// A module folder as it stands before the first start: the samples and the generated
// modules, none with a word index yet.
QString FreshFolder()
{
    static int round = 0;
    const QString folder = Home().path() + "/mods" + QString::number(++round) + "/";
    QDir().mkpath(folder);
    for (const char* name : {"mhcc.cmt.zvm", "strongs.dct.zvm", "naves.dct.zvm"})
        if (!QFile::copy(BenchSamplesDir() + "/" + name, folder + name))
            qFatal("cannot copy %s", name);
    static QString generated;
    if (generated.isEmpty()) {
        generated = Home().path() + "/generated/";
        QDir().mkpath(generated);
        for (int n = 0; n < kGenerated; ++n)
            MakeModule(generated + QStringLiteral("gen%1.zvm").arg(n), n);
    }
    for (const QString& name : QDir(generated).entryList(QDir::Files))
        QFile::copy(generated + name, folder + name);
    return folder;
}

void Discover(const QString& folder)
{
    SetProgramFolder(folder);
    TFileManager::Finalize();
    TFileManager::Initialize();
}

void BM_ModuleManagerFirstStart(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshFolder();
        QFile::remove(TModuleManager::CacheFileName());
        Discover(folder);
        state.ResumeTiming();
        auto manager = std::make_unique<TModuleManager>();
        state.PauseTiming();
        count = manager->Count();
        manager.reset();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["modules"] = count;
}
BENCHMARK(BM_ModuleManagerFirstStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ModuleManagerCachedStart(benchmark::State& state)
{
    static const QString folder = [] {
        const QString f = FreshFolder();
        Discover(f);
        TModuleManager first;  // builds the word indexes and writes the cache
        return f;
    }();
    Discover(folder);
    int count = 0;
    for (auto _ : state) {
        auto manager = std::make_unique<TModuleManager>();
        state.PauseTiming();
        count = manager->Count();
        manager.reset();  // writes the cache again
        state.ResumeTiming();
    }
    state.counters["modules"] = count;
}
BENCHMARK(BM_ModuleManagerCachedStart)->Unit(benchmark::kMillisecond);

// The Strong's dictionary the manager chooses for a Bible view, on the started samples.
TStrongDictionary* ChosenStrongs()
{
    static const QString folder = FreshFolder();
    static TModuleManager& manager = []() -> TModuleManager& {
        Discover(folder);
        return Bench::Keep<TModuleManager>();
    }();
    static const TModulePtr& chosen = Bench::Keep<TModulePtr>(manager.GetStrongsDictionary());
    return dynamic_cast<TStrongDictionary*>(chosen.get());
}

const QStringList kStrongsKeys{QStringLiteral("G25"), QStringLiteral("H430"), QStringLiteral("G2316"),
                               QStringLiteral("H3068"), QStringLiteral("H1")};

void BM_StrongsFindTopicByWord(benchmark::State& state)
{
    TStrongDictionary* strongs = ChosenStrongs();
    if (!strongs) {
        state.SkipWithError("no Strong's dictionary");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        bool fuzzy = false;
        benchmark::DoNotOptimize(strongs->FindTopicByWord(kStrongsKeys[i], fuzzy));
        i = (i + 1) % kStrongsKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrongsFindTopicByWord)->Unit(benchmark::kMicrosecond);

// A Strong's number as the markup conversion resolves it: the entry and its source word.
void BM_StrongsEntryAndOriginalWord(benchmark::State& state)
{
    TStrongDictionary* strongs = ChosenStrongs();
    if (!strongs) {
        state.SkipWithError("no Strong's dictionary");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        bool fuzzy = false;
        benchmark::DoNotOptimize(strongs->FindTopicByWord(kStrongsKeys[i], fuzzy));
        benchmark::DoNotOptimize(strongs->GetOriginalWord(kStrongsKeys[i]));
        i = (i + 1) % kStrongsKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrongsEntryAndOriginalWord)->Unit(benchmark::kMicrosecond);

} // namespace
