// Copying verses on the bundled KJV, offscreen: placing a copy on the clipboard (nothing
// rendered then), rendering a chapter when a program pastes it (each format), a whole
// book as RTF, and the copy dialog's preview after a keystroke in a template.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QKeyEvent>

#include "BenchPaneApp.h"
#include "TdataMod.h"
#include "TfrmCopyVerses.h"

namespace {

struct TBenchCopy : TBenchPaneApp {
    TVolume* kjv = nullptr;
    TBenchCopy() : TBenchPaneApp("zv_bench_copy")
    {
        dataMod();
        kjv = volumes->FindByFileName("kjv");
    }
};

TBenchCopy& Bench()
{
    static TBenchCopy& bench = Bench::Keep<TBenchCopy>();
    return bench;
}

TBCVR Chapter(int book, int chapter)
{
    return MakeBcvr(MakeBcv(book, chapter, 1), MakeBcv(book, chapter, uint8_t(ChapterVerseCount(book, chapter))));
}

void PlaceCopy(benchmark::State& state)
{
    TBenchCopy& b = Bench();
    const int renders = VerseCopy::RenderCount;
    for (auto _ : state)
        TfrmCopyVerses::CopyRange({b.kjv}, Chapter(19, 119), false, false);
    if (VerseCopy::RenderCount != renders)
        state.SkipWithError("a placement rendered");
}

void PasteChapter(benchmark::State& state, const char* format)
{
    TBenchCopy& b = Bench();
    const QString mime = QString::fromLatin1(format);
    for (auto _ : state) {
        state.PauseTiming();
        TfrmCopyVerses::CopyRange({b.kjv}, Chapter(43, 3), false, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData()->data(mime));
    }
}

void BookAsRtf(benchmark::State& state)
{
    TBenchCopy& b = Bench();
    // The whole of Psalms: 2,461 verses.
    const TBCVR book = MakeBcvr(MakeBcv(19, 1, 1), MakeBcv(19, 150, 6));
    state.counters["verses"] = BcvrVerseCount(book);
    for (auto _ : state) {
        state.PauseTiming();
        TfrmCopyVerses::CopyRange({b.kjv}, book, false, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")));
    }
}

void DialogPreviewKeystroke(benchmark::State& state)
{
    TBenchCopy& b = Bench();
    TfrmCopyVerses* d = TfrmCopyVerses::Instance();
    d->PrepareDialog(Chapter(43, 3), b.kjv, {}, {b.kjv});
    d->show();
    QApplication::processEvents();
    d->txtBefore->setFocus();
    int i = 0;
    for (auto _ : state) {
        // A key typed into the before-verse template: "x", then Backspace, and so on.
        const bool add = ++i & 1;
        QKeyEvent press(QEvent::KeyPress, add ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                        add ? QStringLiteral("x") : QString());
        QApplication::sendEvent(d->txtBefore, &press);
    }
    d->hide();
}

BENCHMARK(PlaceCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteChapter, rtf, "text/rtf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteChapter, text, "text/plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BookAsRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogPreviewKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
