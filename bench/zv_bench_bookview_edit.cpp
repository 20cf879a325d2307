// The study pane as an editor on Nave's largest topic, "JESUS, THE CHRIST" (316 KB, 3,857
// links): showing it until painted, and, copied into a book of the user's own, typing one
// character into it until painted and leaving the editor until the edit is in the file.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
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
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_bookview_edit");
    return env;
}

// A pane on the topic: Nave's itself, or the same content in a book of the user's own
// (the publisher's text only takes formatting; typing needs a topic the user writes).
struct TPaneOnJesus {
    TBenchStudyEnv& env = Env();  // the application, before the pane's widgets
    TModulePtr naves;
    TModulePtr module;
    int32_t jesus = 0;
    int32_t other = 0;
    TfmBookView pane;
    explicit TPaneOnJesus(bool usersOwn)
    {
        naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
        naves->LoadTopics(0);
        bool fuzzy = false;
        jesus = naves->FindTopicByWord(QStringLiteral("JESUS, THE CHRIST"), fuzzy);
        other = naves->FindTopicByWord(QStringLiteral("FAITH"), fuzzy);
        module = naves;
        if (usersOwn) {
            QByteArray content;
            naves->GetTopicContent(jesus, content, true);
            const QString file = Env().home.path() + QStringLiteral("/own.gbk.zvm");
            QFile::remove(file);
            auto book = TBook::CreateNew(file, {.Title = QStringLiteral("Own"),
                                                .ContentType = naves->GetTopicContentType(jesus, true)});
            other = book->AddTopic(QStringLiteral("Other"), "{\\rtf1 other}", false, false, 0, QStringLiteral("other"));
            jesus = book->AddTopic(QStringLiteral("JESUS, THE CHRIST"), content, false, false, other,
                                   naves->ContentToPlainText(content, naves->GetTopicContentType(jesus, true)));
            book->LoadTopics(0);
            module = book;
        }
        pane.resize(900, 700);
        pane.SetModules({module});
        pane.show();
        QApplication::setActiveWindow(&pane);
        pane.ShowTopic(jesus, module);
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
    TPaneOnJesus env(false);
    for (auto _ : state) {
        state.PauseTiming();
        env.pane.ShowTopic(env.other, env.module);
        QApplication::processEvents();
        state.ResumeTiming();
        env.pane.ShowTopic(env.jesus, env.module);
        QPixmap painted = env.pane.reader->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
    if (env.pane.TopicId != env.jesus || env.pane.reader->isReadOnly())
        state.SkipWithError("the topic was not shown writable");
}
BENCHMARK(BM_StudyPaneShowLargestTopic)->Unit(benchmark::kMillisecond);

void BM_StudyPaneTypeOneCharacter(benchmark::State& state)
{
    TPaneOnJesus env(true);
    env.pane.reader->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        env.Type(u'x');
        QPixmap painted = env.pane.reader->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
    if (!env.pane.reader->Modified())
        state.SkipWithError("the typed characters were refused");
    env.pane.reader->SetModified(false);
}
BENCHMARK(BM_StudyPaneTypeOneCharacter)->Unit(benchmark::kMillisecond);

void BM_StudyPaneLeaveToSave(benchmark::State& state)
{
    TPaneOnJesus env(true);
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
