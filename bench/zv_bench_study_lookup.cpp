// The study pane's word lookups on the sample modules (Nave's, Strong's, MHCC in the
// library): a right click on a word of Nave's LOVE until the reader menu shows, with its
// Lookup submenu filled (every dictionary asked for the word); and one keystroke in the
// topic box until its suggestions for the new text are listed.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TTopicSelectEdit.h"
#include "TfmBookView.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_study_lookup");
    return env;
}

struct TLibrary {
    TModulePtr naves, strongs, mhcc;
    TModuleManager manager;
    std::unique_ptr<TProvided<TModuleManager>> providedManager;
    TLibrary()
    {
        naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
        strongs = Env().Open<TStrongDictionary>(QStringLiteral("strongs.dct.zvm"));
        mhcc = Env().Open<TCommentary>(QStringLiteral("mhcc.cmt.zvm"));
        for (const TModulePtr& m : {naves, strongs, mhcc}) {
            m->LoadTopics(0);
            manager.AddModule(m);
        }
        providedManager = BenchProvide(&manager);
    }
};

TLibrary& Library()
{
    static TLibrary& library = Bench::Keep<TLibrary>();
    return library;
}

// Input sent as the window system would (QTest's devices outlive the application at exit).
void RightClick(QWidget* viewport, const QPoint& at)
{
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);  // the menu opens on the release
}

void Key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void Letter(QWidget* widget, QChar c) { Key(widget, Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c)); }

int32_t Topic(const char* word)
{
    bool fuzzy = false;
    return Library().naves->FindTopicByWord(QString::fromLatin1(word), fuzzy);
}

// Right button pressed and released on a word of the reader, as the user does, until the
// menu shows; then the Lookup submenu is about to show and fills itself.
void BM_ReaderMenuWithLookup(benchmark::State& state)
{
    TLibrary& lib = Library();
    TfmBookView pane;
    pane.resize(900, 700);
    pane.SetModules({lib.naves});
    pane.show();
    pane.ShowTopic(Topic("LOVE"), lib.naves);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    // A word a dictionary knows, a few lines into the text.
    QTextCursor found = pane.reader->document()->find(QStringLiteral("CHILDREN"));
    if (found.isNull()) {
        state.SkipWithError("no \"CHILDREN\" in LOVE");
        return;
    }
    pane.reader->setTextCursor(found);
    pane.reader->ensureCursorVisible();
    found.clearSelection();
    found.setPosition(found.position() - 2);
    const QPoint at = pane.reader->cursorRect(found).center();
    QWidget* viewport = pane.reader->viewport();

    int entries = 0;
    for (auto _ : state) {
        RightClick(viewport, at);
        Q_EMIT pane.cmdLookup->aboutToShow();
        entries = int(pane.cmdLookup->actions().size());
        state.PauseTiming();
        pane.popupReader->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (!pane.popupReader || entries < 2)
        state.SkipWithError("the Lookup submenu found no dictionary");
    state.SetLabel((pane.LookupWord + QStringLiteral(": %1 entries").arg(entries)).toStdString());
}
BENCHMARK(BM_ReaderMenuWithLookup)->Unit(benchmark::kMillisecond);

// One key typed into the topic box after the prefix until the suggestions are listed;
// the key is taken back (untimed) before the next round.
void RunKeystroke(benchmark::State& state, const QString& prefix, char key)
{
    TLibrary& lib = Library();
    TTopicSelectEdit edit;
    edit.resize(300, edit.sizeHint().height());
    edit.SetModule(lib.naves);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
    for (const QChar c : prefix)
        Letter(&edit, c);
    QApplication::processEvents();

    int listed = 0;
    for (auto _ : state) {
        Letter(&edit, QChar::fromLatin1(key));
        listed = edit.Items().Count();
        state.PauseTiming();
        Key(&edit, Qt::Key_Backspace, QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (edit.text() != prefix)
        state.SkipWithError("the box did not take the keys back");
    state.SetLabel(QStringLiteral("\"%1%2\": %3 suggestions").arg(prefix).arg(QChar::fromLatin1(key)).arg(listed).toStdString());
}

void BM_TopicBoxFirstLetter(benchmark::State& state) { RunKeystroke(state, QString(), 'l'); }
void BM_TopicBoxFourthLetter(benchmark::State& state) { RunKeystroke(state, QStringLiteral("lov"), 'e'); }
void BM_TopicBoxInsideWords(benchmark::State& state) { RunKeystroke(state, QStringLiteral("rac"), 'e'); }
BENCHMARK(BM_TopicBoxFirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopicBoxFourthLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopicBoxInsideWords)->Unit(benchmark::kMillisecond);

} // namespace
