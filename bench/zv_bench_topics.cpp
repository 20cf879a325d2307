// Topic rendering on the bundled samples, as a popup or the Bible view shows a topic
// (title line, self links, reader fonts, merged items): a commentary entry of Matthew
// Henry's commentary and the Strong's entry G25. Opening the modules happens once,
// outside the timings.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "BenchData.h"
#include "BenchServices.h"
#include "RvBookUtil.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"
#include "zvStartup.h"

namespace {

// Fixed-pitch fonts keep their face, so fonts are looked up: the bench folders bring the
// GUI application. The modules are copies in a folder of their own.
struct TBenchEnv {
    QTemporaryDir home;
    TBenchEnv()
    {
        UseBenchFolders();
        BenchShowEveryScript();
    }
    template <typename T>
    std::shared_ptr<T> Open(const QString& file)
    {
        const QString path = home.path() + u'/' + file;
        if (!QFile::exists(path)) {
            QFile::copy(BenchSamplesDir() + u'/' + file, path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
        auto config = std::make_unique<TModuleConfig>();
        config->ReadFrom(db);
        auto module = std::make_shared<T>(db, std::move(config), path);
        module->LoadTopics(0);
        return module;
    }
};

TBenchEnv& Env()
{
    static TBenchEnv& env = Bench::Keep<TBenchEnv>();
    return env;
}

void RenderRepeatedly(benchmark::State& state, TModule& module, int32_t topicId)
{
    RvDocument doc;
    int items = 0;
    for (auto _ : state) {
        doc.Clear();
        RvBookUtil::RenderTopic(doc, nullptr, &module, topicId, {}, RvBookUtil::PopupFlags);
        items = doc.Main().ItemCount();
    }
    state.counters["items"] = items;
}

void BM_RenderCommentaryTopic(benchmark::State& state)
{
    static auto& mhcc = Bench::Keep<std::shared_ptr<TCommentary>>(Env().Open<TCommentary>(QStringLiteral("mhcc.cmt.zvm")));
    TBCVR found{};
    const int32_t id = mhcc->CommentExistForVerse(MakeBcv(43, 3, 1), found);  // the entry on John 3:1-8
    if (id == 0)
        state.SkipWithError("no entry on John 3:1");
    RenderRepeatedly(state, *mhcc, id);
}
BENCHMARK(BM_RenderCommentaryTopic)->Unit(benchmark::kMillisecond);

void BM_RenderStrongsEntry(benchmark::State& state)
{
    static auto& strongs =
        Bench::Keep<std::shared_ptr<TStrongDictionary>>(Env().Open<TStrongDictionary>(QStringLiteral("strongs.dct.zvm")));
    bool fuzzy = false;
    RenderRepeatedly(state, *strongs, strongs->FindTopicByWord(QStringLiteral("G25"), fuzzy));
}
BENCHMARK(BM_RenderStrongsEntry)->Unit(benchmark::kMillisecond);

} // namespace
