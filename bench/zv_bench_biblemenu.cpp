// The Bible pane's context menu on the bundled KJV with the Strong's and Nave's
// dictionaries loaded: a secondary-button press on "loved" in John 3:16 builds and opens
// the menu, then every dictionary submenu is opened, which looks the word and its codes
// up in each dictionary. Also the Bible menu (book, chapter, verse) walked down to the
// largest levels it has: the 150 chapters of Psalms and the 176 verses of Psalm 119.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

#include "BenchPaneApp.h"
#include "RvReader.h"
#include "TBibleMenu.h"
#include "TModuleManager.h"
#include "TfmBibleView.h"

namespace {

struct TBenchMenu : TBenchPaneApp {
    std::unique_ptr<TModuleManager> modules;
    std::unique_ptr<TProvided<TModuleManager>> providedModules;
    std::unique_ptr<TfmBibleView> pane;
    QPoint at;
    TBenchMenu() : TBenchPaneApp("zv_bench_biblemenu")
    {
        QDir().mkpath(GetProgramFolder());
        for (const char* name : {"strongs.dct.zvm", "naves.dct.zvm"})
            QFile::copy(BenchSamplesDir() + "/" + name, GetProgramFolder() + name);
        modules = std::make_unique<TModuleManager>();
        providedModules = BenchProvide(modules.get());
        pane = std::make_unique<TfmBibleView>();
        pane->resize(1000, 700);
        pane->BuildTabs(volumes->VisibleVolumes, volumes->DefaultVolume);
        pane->LoadState(*GetConfig(), "tlbx.benchmenu");
        pane->show();
        pane->GoToVerseInVolume(BcvToVerseIndex(MakeBcv(43, 3, 16)), volumes->FindByFileName("kjv"));
        QApplication::processEvents();
        // The Strong's number after "loved": a word with a code, so every lookup submenu is there.
        RvReader* reader = pane->reader;
        RvHit found;
        RvForEachItem(reader->Document().Main(), false, [&](RvPart& p, int i) {
            if (!p.Items[size_t(i)].tag.contains("_STRONG_G25|"))
                return true;
            found = {&p, i, 1};
            return false;
        });
        if (!found.Valid()) {
            std::fprintf(stderr, "zv_bench_biblemenu: no Strong's number after \"loved\"\n");
            std::exit(1);
        }
        QTextCursor c(reader->document());
        c.setPosition(reader->PositionOf(found));
        at = reader->cursorRect(c).center() + QPoint(3, 0);
    }
};

TBenchMenu& Bench()
{
    static TBenchMenu& bench = Bench::Keep<TBenchMenu>();
    return bench;
}

void OpenAll(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu(); sub && sub->objectName().startsWith(QLatin1String("mnuLookup"))) {
            sub->popup(menu->geometry().topRight());
            OpenAll(sub);
            sub->close();
        }
}

void BM_ReaderContextMenuWithLookups(benchmark::State& state)
{
    TBenchMenu& b = Bench();
    QWidget* view = b.pane->reader->viewport();
    int entries = 0;
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, b.at, view->mapToGlobal(b.at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMenu* menu = b.pane->ContextMenu();
        if (!menu) {
            state.SkipWithError("no context menu");
            break;
        }
        OpenAll(menu);
        entries = int(menu->actions().size());
        menu->close();
    }
    state.counters["entries"] = entries;
}
BENCHMARK(BM_ReaderContextMenuWithLookups)->Unit(benchmark::kMillisecond);

void Click(TBibleMenuGrid* level, int cell)
{
    const QPoint at = level->CellRect(cell).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, level->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(level, &e);
    }
}

// Open the menu, click Psalms, click chapter 119: every level is built, laid out and
// painted once, then the menu closes.
void BM_BibleMenuDownToPsalm119(benchmark::State& state)
{
    Bench();
    TBibleMenu menu;
    int verses = 0;
    for (auto _ : state) {
        menu.popup(QPoint(0, 0));
        Click(&menu, 18);
        if (!menu.ChapterLevel() || !menu.ChapterLevel()->isVisible()) {
            state.SkipWithError("the chapters of Psalms did not open");
            break;
        }
        Click(menu.ChapterLevel(), 118);
        if (!menu.VerseLevel() || !menu.VerseLevel()->isVisible()) {
            state.SkipWithError("the verses of Psalm 119 did not open");
            break;
        }
        for (QWidget* level : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(menu.ChapterLevel()),
                               static_cast<QWidget*>(menu.VerseLevel())})
            level->repaint();
        verses = menu.VerseLevel()->CellCount();
        menu.CloseAll();
    }
    state.counters["verses"] = verses;
}
BENCHMARK(BM_BibleMenuDownToPsalm119)->Unit(benchmark::kMillisecond);

} // namespace
