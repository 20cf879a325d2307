// The Bible pane on the bundled Bibles, offscreen: switching the Bible tab in Psalm 119
// (the longest chapter: render and lay out 176 verses again), switching from one Bible to
// the parallel view of KJV, RV 1909 and WEB, and moving and zooming by keyboard and wheel:
// the next chapter of John by key, the next verse inside Psalm 119 (no rendering), one
// zoom notch and a burst of notches in Psalm 119 (one layout per event-loop turn).
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include "BenchPaneApp.h"
#include "TVolumeManager.h"
#include "RvReader.h"
#include "TfmBibleView.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

// One shown pane over the sample Bibles.
struct TBenchPane : TBenchPaneApp {
    std::unique_ptr<TfmBibleView> pane;
    TBenchPane() : TBenchPaneApp("zv_bench_bibleview")
    {
        pane = std::make_unique<TfmBibleView>();
        pane->resize(1000, 700);
        pane->BuildTabs(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->LoadState(*GetConfig(), "tlbx.bench");
        pane->show();
        QApplication::processEvents();
    }
    void Click(QAction* tab)
    {
        // The tabs are buttons of the pane's tab row, not of a toolbar.
        QWidget* button = tab ? pane->TabButton(tab) : nullptr;
        if (!button) {
            std::fprintf(stderr, "zv_bench_bibleview: no button for a Bible tab\n");
            std::exit(1);
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    }
};

TBenchPane& Bench()
{
    static TBenchPane& bench = Bench::Keep<TBenchPane>();
    return bench;
}

int Psalm119() { return BcvToVerseIndex(MakeBcv(19, 119, 1)); }

void BM_SwitchBibleTabInPsalm119(benchmark::State& state)
{
    TBenchPane& b = Bench();
    b.pane->GoToVerseInVolume(Psalm119(), b.volumes->FindByFileName("kjv"));
    QAction* tabs[] = {b.pane->FindTabByVolume(b.volumes->FindByFileName("rv1909")),
                       b.pane->FindTabByVolume(b.volumes->FindByFileName("web")),
                       b.pane->FindTabByVolume(b.volumes->FindByFileName("kjv"))};
    size_t i = 0;
    for (auto _ : state) {
        b.Click(tabs[i++ % 3]);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchBibleTabInPsalm119)->Unit(benchmark::kMillisecond);

void BM_SwitchToParallelOfThree(benchmark::State& state)
{
    TBenchPane& b = Bench();
    const TVolumes three = {b.volumes->FindByFileName("kjv"), b.volumes->FindByFileName("rv1909"),
                            b.volumes->FindByFileName("web")};
    const int verse = state.range(0) ? Psalm119() : BcvToVerseIndex(MakeBcv(43, 3, 16));
    for (auto _ : state) {
        state.PauseTiming();
        b.pane->GoToVerseInVolume(verse, three.front());
        state.ResumeTiming();
        b.pane->ShowParallel(b.pane->VsRef(), three, {}, false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchToParallelOfThree)->Arg(0)->Arg(1)->ArgNames({"psalm119"})->Unit(benchmark::kMillisecond);

int John(int chapter) { return BcvToVerseIndex(MakeBcv(43, chapter, 1)); }

// The Right key on the reader: the next chapter, rendered and laid out.
void BM_NextChapterByKeyInJohn(benchmark::State& state)
{
    TBenchPane& b = Bench();
    b.pane->GoToVerseInVolume(John(1), b.volumes->FindByFileName("kjv"));
    for (auto _ : state) {
        if (b.pane->Chapter() >= 21) {
            state.PauseTiming();
            b.pane->GoToVerse(John(1));
            state.ResumeTiming();
        }
        QTest::keyClick(b.pane->reader, Qt::Key_Right);
        QApplication::processEvents();
    }
    if (b.pane->Book() != 43)
        state.SkipWithError("the key left John");
}
BENCHMARK(BM_NextChapterByKeyInJohn)->Unit(benchmark::kMillisecond);

// The Down key inside Psalm 119: the mark moves and the view scrolls; nothing is rendered.
void BM_NextVerseInPsalm119(benchmark::State& state)
{
    TBenchPane& b = Bench();
    b.pane->GoToVerseInVolume(Psalm119(), b.volumes->FindByFileName("kjv"));
    QApplication::processEvents();
    for (auto _ : state) {
        if (b.pane->Verse() >= 176) {
            state.PauseTiming();
            b.pane->SetVerse(1);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        QTest::keyClick(b.pane->reader, Qt::Key_Down);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_NextVerseInPsalm119)->Unit(benchmark::kMillisecond);

// Ctrl+wheel notches sent in one event-loop turn, then the turn ends: the reader lays the
// chapter out once at the new pixels per inch. Argument: notches per turn; in and out
// alternate so the zoom stays near 100 %.
void BM_ZoomInPsalm119(benchmark::State& state)
{
    TBenchPane& b = Bench();
    b.pane->GoToVerseInVolume(Psalm119(), b.volumes->FindByFileName("kjv"));
    QApplication::processEvents();
    QWidget* vp = b.pane->reader->viewport();
    const QPointF at(vp->width() / 2, vp->height() / 2);
    const int notches = int(state.range(0));
    int direction = 1;
    for (auto _ : state) {
        for (int i = 0; i < notches; ++i) {
            QWheelEvent e(at, vp->mapToGlobal(at), {}, QPoint(0, 120 * direction), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
        }
        QApplication::processEvents();
        direction = -direction;
    }
    if (b.pane->reader->PixelsPerInch() < 96)
        state.SkipWithError("the zoom did not come back");
}
BENCHMARK(BM_ZoomInPsalm119)->Arg(1)->Arg(5)->ArgNames({"notches"})->Unit(benchmark::kMillisecond);

} // namespace
