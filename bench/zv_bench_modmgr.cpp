// The module manager's start on the bundled study modules plus 200 generated ones: the
// first start (no cache, word indexes still to build) and the usual start (cache present),
// and the look-ups a Bible view makes in the Strong's dictionary the manager chose.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchData.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace {

constexpr int kGenerated = 200;

// Data and cache folders of the run, so the user's own modules are never scanned.
QTemporaryDir& Home()
{
    static QTemporaryDir home;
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
    sqlite3* db = sql_create(path);
    sql_exec(db, "pragma synchronous=off; begin;");
    const int type = 1 + n % 4;  // dictionary, commentary, book, media
    if (type == 2) {
        sql_exec(db, ModuleFormat::CreateBibleRefsSql);
        sql_exec(db, ModuleFormat::CreateBibleRefsIndexSql);
    } else {
        sql_exec(db, ModuleFormat::CreateTopicsSql);
        sql_exec(db, ModuleFormat::CreateTopicsOrderIndexSql);
    }
    sql_exec(db, ModuleFormat::CreateContentSql);
    sql_exec(db, ModuleFormat::CreateConfigSql);
    const QByteArray id = "gen" + QByteArray::number(n);
    for (const auto& [name, value] : {std::pair<QByteArray, QByteArray>{"type", QByteArray::number(type)},
                                      {"id", id},
                                      {"title", "Generated module " + QByteArray::number(n)},
                                      {"abbrev", id},
                                      {"description", "A module made for the benchmark"}})
        sql_exec_params(db, "insert into config(name, value) values(?,?)", {name, value});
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

// The Strong's numbers of a verse as a Bible view resolves them: the entry and its
// original word.
void BM_StrongsEntryAndOriginalWord(benchmark::State& state)
{
    static const QString folder = FreshFolder();
    Discover(folder);
    static TModuleManager manager;
    const TModulePtr chosen = manager.GetStrongsDictionary();
    auto* strongs = dynamic_cast<TStrongDictionary*>(chosen.get());
    if (!strongs) {
        state.SkipWithError("no Strong's dictionary");
        return;
    }
    const QStringList keys{QStringLiteral("G25"), QStringLiteral("H430"), QStringLiteral("G2316"),
                           QStringLiteral("H3068"), QStringLiteral("G26")};
    qsizetype i = 0;
    for (auto _ : state) {
        bool fuzzy = false;
        benchmark::DoNotOptimize(strongs->FindTopicByWord(keys[i], fuzzy));
        benchmark::DoNotOptimize(strongs->GetOriginalWord(keys[i]));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrongsEntryAndOriginalWord)->Unit(benchmark::kMicrosecond);

void BM_StrongsFindTopicByWordOnly(benchmark::State& state)
{
    static const QString folder = FreshFolder();
    Discover(folder);
    static TModuleManager manager;
    const TModulePtr strongs = manager.GetStrongsDictionary();
    const QStringList keys{QStringLiteral("G25"), QStringLiteral("H430"), QStringLiteral("g1")};
    qsizetype i = 0;
    for (auto _ : state) {
        bool fuzzy = false;
        benchmark::DoNotOptimize(strongs->FindTopicByWord(keys[i], fuzzy));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrongsFindTopicByWordOnly)->Unit(benchmark::kMicrosecond);

} // namespace
