// The study pane on Nave's: a click on a row of the topics tree until the topic (LOVE,
// 682 items) is rendered in the reader and painted. Between the timed clicks another topic
// is shown, so every timed click renders LOVE anew.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TDictionary.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_bookview");
    return env;
}

// Presses and releases the primary button on the tree row of the topic.
void ClickRow(TfmBookView& pane, int32_t topicId)
{
    TTopicTreeView* tree = pane.fmTopics->vt;
    pane.fmTopics->SelectTopic(topicId);
    const QPoint at = tree->visualRect(tree->currentIndex()).center();
    QWidget* viewport = tree->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void BM_BookViewClickTreeToLove(benchmark::State& state)
{
    TModulePtr naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t love = naves->FindTopicByWord(QStringLiteral("LOVE"), fuzzy);
    const int32_t faith = naves->FindTopicByWord(QStringLiteral("FAITH"), fuzzy);
    TfmBookView pane;
    pane.resize(900, 700);
    pane.SetModules({naves});
    pane.show();
    pane.ShowTopic(faith, naves);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        pane.ShowTopic(faith, naves);
        QApplication::processEvents();
        state.ResumeTiming();
        ClickRow(pane, love);
        QPixmap painted = pane.reader->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
    if (pane.TopicId != love)
        state.SkipWithError("the click did not show LOVE");
}
BENCHMARK(BM_BookViewClickTreeToLove)->Unit(benchmark::kMillisecond);

} // namespace
