// The Bible search pane's on-screen keyboard on the bundled Bibles, offscreen: from the
// command to the keyboard shown under the input, filled with the Bible's letters and laid
// out (the letters read once before, as after the keyboard's first use in a run).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "BenchPaneApp.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "uFrmVirtualKeyboard.h"
#include "zvSettings.h"

namespace {

struct TBenchKeyboard : TBenchPaneApp {
    std::unique_ptr<QWidget> window;
    TfmBibleSearch* pane = nullptr;
    TVolume* bible = nullptr;
    TBenchKeyboard() : TBenchPaneApp("zv_bench_vkeyboard")
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 700);
        pane = new TfmBibleSearch(*volumes, window.get());
        pane->resize(500, 700);
        pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = bible;
            book = 43;
            section = "dbv.bench";
        };
        window->show();
        // The window the user works in is the active one, as in the program; without it
        // the application's state would flip with the drop-down's own showing and hiding.
        window->activateWindow();
        QApplication::processEvents();
    }
};

TBenchKeyboard& Bench()
{
    static TBenchKeyboard& bench = Bench::Keep<TBenchKeyboard>();
    return bench;
}

void ShowKeyboard(benchmark::State& state, const char* fileName)
{
    TBenchKeyboard& b = Bench();
    b.bible = b.volumes->FindByFileName(fileName);
    if (!b.bible) {
        state.SkipWithError("the Bible is not among the samples");
        return;
    }
    b.bible->GetLetters();
    // Two showings before the timing: the first makes the window, and the offscreen
    // platform settles which window is active only after a drop-down went once.
    for (int i = 0; i < 2; ++i) {
        b.pane->cmdVirtualKeyboard->trigger();
        QApplication::processEvents();
        if (TfrmVirtualKeyboard* keyboard = TfmBibleSearch::VirtualKeyboard())
            keyboard->ClosePopup();
        QApplication::processEvents();
    }
    for (auto _ : state) {
        b.pane->cmdVirtualKeyboard->trigger();
        QApplication::processEvents();
        state.PauseTiming();
        TfrmVirtualKeyboard* keyboard = TfmBibleSearch::VirtualKeyboard();
        if (!keyboard || !keyboard->isVisible()) {
            state.SkipWithError("the keyboard did not show");
            break;
        }
        state.counters["height"] = keyboard->height();
        keyboard->ClosePopup();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["letters"] = double(b.bible->GetLetters().size());
}

void BM_ShowKeyboard_KJV(benchmark::State& state) { ShowKeyboard(state, "kjv"); }
void BM_ShowKeyboard_RV1909(benchmark::State& state) { ShowKeyboard(state, "rv1909"); }

} // namespace

BENCHMARK(BM_ShowKeyboard_KJV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowKeyboard_RV1909)->Unit(benchmark::kMillisecond);
