// The print preview on Psalm 119 of the bundled KJV: the preview opened on the Bible
// pane's chapter and drawn to its first page, a change of the font-size slider (the copy
// laid out again, paginated and drawn), a page turn, and printing the chapter to a PDF
// file. The footer "Page %p of %P" is on every page.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSlider>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "BenchPaneApp.h"
#include "RvReader.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "uFrmPrintPreview.h"

namespace {

struct TBenchPrint : TBenchPaneApp {
    std::unique_ptr<TfmBibleView> pane;
    TfrmPrintPreview* preview = nullptr;
    QTemporaryDir out;
    TBenchPrint() : TBenchPaneApp("zv_bench_print")
    {
        pane = std::make_unique<TfmBibleView>();
        pane->resize(1000, 700);
        pane->BuildTabs(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->LoadState(*GetConfig(), "tlbx.benchprint");
        pane->show();
        pane->GoToVerseInVolume(BcvToVerseIndex(MakeBcv(19, 119, 1)), volumes->FindByFileName("kjv"));
        QApplication::processEvents();
        GetConfig()->WriteString("print", "footer", "Page %p of %P");
        preview = TfrmPrintPreview::EnsureCreated();
        preview->HeaderFont = TfrmPrintPreview::StyleFont(pane->reader->Style().Text(10));
        if (pane->reader->Document().Main().ItemCount() < 100) {
            std::fprintf(stderr, "zv_bench_print: Psalm 119 did not render\n");
            std::exit(1);
        }
    }
    // Opens the preview on the chapter and waits for its first page.
    void Open()
    {
        preview->SetShowBibleHeaderFooter(true);
        preview->PrepareDocument(pane->reader, false, true);
        preview->show();
        QApplication::processEvents();
    }
};

TBenchPrint& Bench()
{
    static TBenchPrint& bench = Bench::Keep<TBenchPrint>();
    return bench;
}

void BM_PreviewOpensOnPsalm119(benchmark::State& state)
{
    TBenchPrint& b = Bench();
    for (auto _ : state) {
        b.Open();
        state.PauseTiming();
        if (b.preview->RVpp->pageCount() < 2)
            state.SkipWithError("the preview holds no pages");
        b.preview->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = b.preview->PageMaker().PagesCount();
}
BENCHMARK(BM_PreviewOpensOnPsalm119)->Unit(benchmark::kMillisecond);

void BM_SliderChange(benchmark::State& state)
{
    TBenchPrint& b = Bench();
    b.Open();
    int value = 0;
    for (auto _ : state) {
        value = value == 0 ? 1 : 0;
        b.preview->trackBar->setValue(value);
        QApplication::processEvents();
    }
    state.counters["pages"] = b.preview->PageMaker().PagesCount();
    b.preview->hide();
}
BENCHMARK(BM_SliderChange)->Unit(benchmark::kMillisecond);

void BM_PageTurn(benchmark::State& state)
{
    TBenchPrint& b = Bench();
    b.Open();
    int turns = 0;
    for (auto _ : state) {
        (++turns % 2 ? b.preview->cmdNext : b.preview->cmdPrev)->trigger();
        QApplication::processEvents();
    }
    b.preview->hide();
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State& state)
{
    TBenchPrint& b = Bench();
    b.Open();
    b.preview->hide();
    const QString pdf = b.out.filePath("psalm119.pdf");
    for (auto _ : state) {
        QPrinter& printer = b.preview->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (!b.preview->PageMaker().Print(printer, 0, 0, QStringLiteral("Zelvora")))
            state.SkipWithError("printing failed");
    }
    state.counters["pages"] = b.preview->PageMaker().PagesCount();
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond);

} // namespace
