// The hyperlink dialog opened on an existing link to a topic of Nave's (LOVE, 682 items):
// Prepare reads the target, fills the module and anchor boxes (rendering the topic for its
// anchors) and the dialog is shown and painted. Aim: 100 ms.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchStudyEnv.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TfrmHyperlink.h"
#include "zvAppContext.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_hyperlink");
    return env;
}

void BM_HyperlinkDialogOpenOnTopicLink(benchmark::State& state)
{
    TModulePtr naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
    TModulePtr mhcc = Env().Open<TCommentary>(QStringLiteral("mhcc.cmt.zvm"));
    naves->LoadTopics(0);
    mhcc->LoadTopics(0);
    // The run's modules are these two; there are no Bibles.
    TAppContext context;
    TModuleManager modules;
    modules.AddModule(naves);
    modules.AddModule(mhcc);
    context.Provide(&modules);
    bool fuzzy = false;
    const int32_t love = naves->FindTopicByWord(QStringLiteral("LOVE"), fuzzy);
    const QString target = QStringLiteral("zv://dct.") + naves->Id + QStringLiteral("?tid=") + QString::number(love);

    TfrmHyperlink* dialog = TfrmHyperlink::EnsureCreated();
    for (auto _ : state) {
        dialog->Prepare(target, mhcc, 1);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (dialog->TargetTopicId != love)
            state.SkipWithError("the link was not read");
        dialog->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    TfrmHyperlink::FreeInstance();
}
BENCHMARK(BM_HyperlinkDialogOpenOnTopicLink)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
