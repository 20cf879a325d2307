// Verse-reference detection on Nave's "JESUS, THE CHRIST" (about 316 KB, 3,857 links):
//  - the whole-topic pass as the study pane runs it, on the topic as rendered (its own
//    Bible links stay) and on the topic's plain text (every reference is tagged);
//  - detection at the caret after a reference in the middle of the plain topic.
// Each timed pass is one undo step; the step is undone (untimed) before the next pass.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTextCursor>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "TDictionary.h"
#include "TfmBookView.h"
#include "zvDetectVerseRefs.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_detectrefs");
    return env;
}

struct TTopicEditors {
    std::unique_ptr<TfmBookView> pane;  // its reader shows the rendered topic
    RvEditor plain;                     // the topic's text, one paragraph per line
    int links = 0;
};

TTopicEditors& Topic()
{
    // Made after the application and so gone before it.
    static TTopicEditors& topic = []() -> TTopicEditors& {
        Env();
        TTopicEditors* t = &Bench::Keep<TTopicEditors>();
        TModulePtr naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
        naves->LoadTopics(0);
        bool fuzzy = false;
        const int32_t jesus = naves->FindTopicByWord(QStringLiteral("JESUS, THE CHRIST"), fuzzy);
        t->pane = std::make_unique<TfmBookView>();
        t->pane->resize(900, 700);
        t->pane->SetModules({naves});
        t->pane->show();
        t->pane->ShowTopic(jesus, naves);
        QApplication::processEvents();
        t->pane->reader->setReadOnly(false);
        RvDocument& shown = t->pane->reader->Document();
        for (const RvItem& it : shown.Main().Items)
            if (it.IsText() && shown.Style().Text(it.styleNo).jump)
                ++t->links;
        const QString text = RvPlainText::FromDocument(shown);
        RvPart& m = t->plain.Document().Main();
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            m.AddText(line, 0, 0);
        t->plain.resize(900, 700);
        t->plain.show();
        t->plain.Format();
        return *t;
    }();
    return topic;
}

// Items of the editor carrying a detected link.
int DetectedItems(RvEditor& editor)
{
    int detected = 0;
    for (const RvItem& it : editor.Document().Main().Items)
        if (it.tag.contains("_AUTODETECT_"))
            ++detected;
    return detected;
}

void DetectAll(benchmark::State& state, RvEditor& editor)
{
    DetectVerseRefs(editor, true, 0, 0);
    state.counters["detected_items"] = DetectedItems(editor);
    state.counters["topic_links"] = Topic().links;
    if (editor.CanUndo())
        editor.Undo();
    for (auto _ : state) {
        DetectVerseRefs(editor, true, 0, 0);
        state.PauseTiming();
        if (editor.CanUndo())
            editor.Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_DetectAllRenderedTopic(benchmark::State& state)
{
    DetectAll(state, *Topic().pane->reader);
}
// The topic's references are the user's Bible links already: the pass reads every number
// and leaves them as they are.
BENCHMARK(BM_DetectAllRenderedTopic)->Unit(benchmark::kMillisecond);

// The topic's text without links: every reference is tagged.
void BM_DetectAllPlainTopic(benchmark::State& state)
{
    DetectAll(state, Topic().plain);
}
BENCHMARK(BM_DetectAllPlainTopic)->Unit(benchmark::kMillisecond);

void BM_DetectAtCaretInPlainTopic(benchmark::State& state)
{
    RvEditor& editor = Topic().plain;
    // After a reference about half way through the topic.
    const QString all = editor.document()->toPlainText();
    const QRegularExpressionMatch ref =
        QRegularExpression(QStringLiteral("[A-Z][a-z]+\\.? \\d+:\\d+")).match(all, all.size() / 2);
    const int half = ref.hasMatch() ? int(ref.capturedStart()) : -1;
    const int at = ref.hasMatch() ? int(ref.capturedEnd()) : 0;
    QTextCursor c(editor.document());
    c.setPosition(at);
    size_t found = 0;
    for (auto _ : state) {
        editor.setTextCursor(c);
        found = DetectVerseRefsAtCaret(editor, 0, 0, false).size();
        state.PauseTiming();
        editor.Undo();
        state.ResumeTiming();
    }
    if (half < 0 || found == 0)
        state.SkipWithError("no reference before the caret");
}
BENCHMARK(BM_DetectAtCaretInPlainTopic)->Unit(benchmark::kMicrosecond);

} // namespace
