// The module properties dialog: filled and shown for Nave's until painted, and "Convert
// to RTF" over every entry of a copy of MHCC made a user module, with the wait window
// painted between entries (its paint count is reported).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include "BenchServices.h"
#include "BenchStudyEnv.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TfrmModuleProperties.h"
#include "TfrmWait.h"
#include "zvMessageBox.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_module_props");
    // Every question is answered Yes, every notice OK.
    BenchAnswerBoxes([](const TMessageBoxRequest& r) { return (r.type & MB_YESNO) ? IDYES : IDOK; });
    return env;
}

void BM_ShowPropertiesDialog(benchmark::State& state)
{
    Env();
    const TModulePtr naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
    TfrmModuleProperties* dialog = TfrmModuleProperties::EnsureCreated();
    for (auto _ : state) {
        dialog->Fill(naves);
        dialog->show();
        dialog->grab();  // painted
        state.PauseTiming();
        dialog->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowPropertiesDialog)->Unit(benchmark::kMillisecond);

void BM_ConvertMhccToRtf(benchmark::State& state)
{
    Env();
    TfrmModuleProperties* dialog = TfrmModuleProperties::EnsureCreated();
    int topics = 0, paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = QStringLiteral("mhcc.cmt.zvm");
        QFile::remove(Env().home.path() + u'/' + file);
        const TModulePtr mhcc = Env().Open<TCommentary>(file);
        mhcc->SetUserModule(true);
        mhcc->SetContentType("rvf");  // every entry without a type of its own is converted
        topics = int(mhcc->GetTopicIdsByContentType("rvf").size());
        dialog->Fill(mhcc);
        dialog->show();
        QApplication::processEvents();
        const int paintsBefore = TfrmWait::EnsureCreated(dialog)->PaintCount();
        state.ResumeTiming();
        dialog->cmdConvertToRtfClick();
        state.PauseTiming();
        paints = TfrmWait::Instance()->PaintCount() - paintsBefore;
        if (mhcc->ContentType != "rtf")
            state.SkipWithError("the conversion did not finish");
        dialog->hide();
        state.ResumeTiming();
    }
    state.counters["topics"] = topics;
    state.counters["wait_paints"] = paints;
}
BENCHMARK(BM_ConvertMhccToRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
