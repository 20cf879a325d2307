// The study pane as an editor on Nave's largest topic, "JESUS, THE CHRIST" (316 KB, 3,857
// links): showing it until painted, typing one character into it until painted, and leaving
// the editor until the edit is saved in the module file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TDictionary.h"
#include "TTopicSelectEdit.h"
#include "TVerseSelectEdit.h"
#include "TfmBookView.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv env("zv_bench_bookview_edit");
    return env;
}

struct TPaneOnJesus {
    TModulePtr naves;
    int32_t jesus = 0;
    int32_t faith = 0;
    TfmBookView pane;
    TPaneOnJesus()
    {
        naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
        naves->LoadTopics(0);
        bool fuzzy = false;
        jesus = naves->FindTopicByWord(QStringLiteral("JESUS, THE CHRIST"), fuzzy);
        faith = naves->FindTopicByWord(QStringLiteral("FAITH"), fuzzy);
        pane.resize(900, 700);
        pane.SetModules({naves});
        pane.show();
        QApplication::setActiveWindow(&pane);
        pane.ShowTopic(jesus, naves);
        QApplication::processEvents();
    }
    void Type(QChar c)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane.reader, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane.reader, &release);
    }
};

void BM_StudyPaneShowLargestTopic(benchmark::State& state)
{
    TPaneOnJesus env;
    for (auto _ : state) {
        state.PauseTiming();
        env.pane.ShowTopic(env.faith, env.naves);
        QApplication::processEvents();
        state.ResumeTiming();
        env.pane.ShowTopic(env.jesus, env.naves);
        QPixmap painted = env.pane.reader->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
    if (env.pane.TopicId != env.jesus || env.pane.reader->isReadOnly())
        state.SkipWithError("the topic was not shown writable");
}
BENCHMARK(BM_StudyPaneShowLargestTopic)->Unit(benchmark::kMillisecond);

void BM_StudyPaneTypeOneCharacter(benchmark::State& state)
{
    TPaneOnJesus env;
    env.pane.reader->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        env.Type(u'x');
        QPixmap painted = env.pane.reader->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
    // Not saved: the module file keeps the publisher's text.
    env.pane.reader->SetModified(false);
}
BENCHMARK(BM_StudyPaneTypeOneCharacter)->Unit(benchmark::kMillisecond);

void BM_StudyPaneLeaveToSave(benchmark::State& state)
{
    TPaneOnJesus env;
    for (auto _ : state) {
        state.PauseTiming();
        env.pane.reader->setFocus();
        QApplication::processEvents();
        env.Type(u'x');
        state.ResumeTiming();
        env.pane.edtTopics->setFocus();
        if (env.pane.reader->Modified()) {
            state.SkipWithError("leaving the editor did not save");
            break;
        }
    }
}
BENCHMARK(BM_StudyPaneLeaveToSave)->Unit(benchmark::kMillisecond);

} // namespace
