// Formatting: storing one Bible highlight; applying a mark from the toolbar with two Bible
// panes on John 11 re-rendered (a third pane on another chapter costs nothing); "Find
// Next" in Nave's largest topic; Replace All of 1,000 matches as one undo step.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchProgram.h"
#include "RvEditor.h"
#include "TBibleHL.h"
#include "TModuleManager.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "frmFindDialogEx.h"
#include "zvBibleFmtToolbar.h"
#include "zvPaneFamilies.h"
#include "zvRvFindReplace.h"

namespace {

// Book 43, chapter 11, verse 35 reads "Jesus wept." in the KJV; counted from 0, "wept" starts at 6
// and ends before 10.
const TBCV John1135 = MakeBcv(43, 11, 35);

struct TFormattingEnv {
    // Declared ahead of run, so on destruction the program goes first and its folder is deleted
    // after it.
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    // Borrowed from run, which owns the program; don't delete it here.
    TMainReaderForm* main = nullptr;
    TFormattingEnv()
    {
        BenchApplication("zv_bench_formatting");
        const QString program = MakeBenchProgramFolder(root.path());
        // Nave's has to be in Modules before the program starts below, because the topic benchmark
        // looks it up in the running module manager.
        QFile::copy(BenchSamplesDir() + "/naves.dct.zvm", program + "Modules/naves.dct.zvm");
        // QFile::copy carries the source's permissions over, so a read-only sample would give a
        // read-only module; this makes the copy writable.
        QFile::setPermissions(program + "Modules/naves.dct.zvm", QFile::ReadOwner | QFile::WriteOwner);
        run = StartBenchProgram(program, QSize(1200, 800));
        main = run->MainWindow();
    }
    TVolume* Kjv() const { return main->Volumes()->FindByFileName(QStringLiteral("kjv.ont")); }
    // Bible panes: the first `onJohn` on John 11:35, one more on Genesis 1 when asked.
    TfmBibleView* BiblePanes(int onJohn, bool elsewhere)
    {
        // Panes are only ever added, and they stay open between benchmarks because the environment
        // is shared. BiblePanes(2, true) opens panes until there are three; a later call asking
        // for fewer closes none, and the loop below sends the surplus to Genesis 1:1.
        while (main->GetBiblePanes().size() < onJohn + (elsewhere ? 1 : 0)) {
            main->actNewBibleView->trigger();
            QApplication::processEvents();
        }
        const QList<TfmBibleView*> panes = main->GetBiblePanes();
        for (int i = 0; i < panes.size(); ++i)
            panes[i]->GoToVerseInVolume(BcvToVerseIndex(i < onJohn ? John1135 : MakeBcv(1, 1, 1)), Kjv());
        // Done after the navigation so that the first pane, the one returned to the caller, ends
        // up active.
        main->ActivatePaneByName(BiblePaneFamily(), panes.first()->objectName());
        QApplication::processEvents();
        return panes.first();
    }
};

TFormattingEnv& Env()
{
    static TFormattingEnv& env = Bench::Keep<TFormattingEnv>();
    return env;
}

// Selects the first occurrence of the word within a single item of John 11:35 and leaves the
// selection alone if there is none. The match is case-sensitive, and a word split across two items
// is not found.
bool SelectWord(TfmBibleView* pane, const QString& word)
{
    RvPart* part = &pane->reader->Document().Main();
    for (int i = 0; i < part->ItemCount(); ++i) {
        const qsizetype at = part->Item(i).text.indexOf(word);
        if (TfmBibleView::VerseOfItem(*part, i) == John1135 && at >= 0) {
            pane->reader->SetSelection({part, i, int(at)}, {part, i, int(at + word.size())});
            return true;
        }
    }
    return false;
}

void BM_StoreOneHighlight(benchmark::State& state)
{
    TfmBibleView* pane = Env().BiblePanes(1, false);
    TVolume* kjv = Env().Kjv();
    TBibleHL* store = pane->BibleHL();
    const int verse = BcvToVerseIndex(John1135);
    bool on = false;
    for (auto _ : state) {
        // Alternating the value makes each store differ from the one before: the first run writes
        // #FFFF00, the second _tag_no_value_, and so on.
        on = !on;
        kjv->SetVerseHighlight(store, verse, 6, 10, on ? QByteArray("#FFFF00") : QByteArray("_tag_no_value_"), 2);
    }
}
BENCHMARK(BM_StoreOneHighlight)->Unit(benchmark::kMillisecond);

// Bold on "wept" from the toolbar, then off again: each run stores and re-renders.
void BM_ApplyMarkWithPanesOnJohn11(benchmark::State& state)
{
    TfmBibleView* pane = Env().BiblePanes(int(state.range(0)), state.range(1) != 0);
    TBibleFmtToolbar* fmt = Env().main->BibleFmt();
    for (auto _ : state) {
        state.PauseTiming();
        // The word is selected again before each trigger, outside the timing, so every run acts on
        // the same text whatever the last re-render did to the selection.
        if (!SelectWord(pane, QStringLiteral("wept")))
            state.SkipWithError("no verse");
        state.ResumeTiming();
        fmt->actFmtBold->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyMarkWithPanesOnJohn11)
    ->Args({2, 0})
    ->Args({2, 1})
    ->ArgNames({"panes", "elsewhere"})
    ->Unit(benchmark::kMillisecond);

void BM_FindNextInLargestTopic(benchmark::State& state)
{
    TMainReaderForm* main = Env().main;
    // The library may call this function several times while it settles the iteration count; the
    // test keeps repeated calls from piling up study panes.
    if (main->GetStudyPanes().isEmpty())
        main->actNewBookView->trigger();
    TfmBookView* pane = main->GetStudyPanes().value(0);
    const TModulePtr naves = ModuleManager() ? ModuleManager()->FindById("Naves") : nullptr;
    if (!pane || !naves) {
        state.SkipWithError("no study pane on Nave's");
        return;
    }
    bool fuzzy = false;
    pane->SetSingleModuleLayout(naves);
    pane->ShowTopic(naves->FindTopicByWord(QStringLiteral("JESUS, THE CHRIST"), fuzzy), naves);
    QApplication::processEvents();
    for (auto _ : state) {
        // Each hit continues from the previous one. When no match is left, the cursor returns
        // untimed to the start of the document, so the search can go on for any number of
        // iterations; the failed search itself is timed.
        if (!RvFind::FindNext(*pane->reader, QStringLiteral("faith"), FindOptions::Down)) {
            state.PauseTiming();
            pane->reader->setTextCursor(QTextCursor(pane->reader->document()));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FindNextInLargestTopic)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllOf1000(benchmark::State& state)
{
    // Called for its side effect: the application must exist before a widget such as the editor is
    // constructed.
    Env();
    RvEditor editor;
    // Each paragraph holds "grace" five times, so 200 paragraphs give the 1,000 matches checked
    // below.
    for (int p = 0; p < 200; ++p)
        editor.Document().Main().AddText(
            QStringLiteral("By grace through faith; grace upon grace, grace to grace and peace."), 0, 0);
    editor.resize(800, 600);
    editor.show();
    editor.Format();
    for (auto _ : state) {
        const int n = RvFind::ReplaceAll(editor, QStringLiteral("grace"), QStringLiteral("mercy"), FindOptions::Down);
        state.PauseTiming();
        // The undo name is read before Undo() takes the step back.
        if (n != 1000 || editor.UndoName() != QStringLiteral("Replace all"))
            state.SkipWithError("not 1,000 replacements in one step");
        // Brings "grace" back for the next run. If one undo did not restore all the matches, the
        // next count would fall short of 1,000 and the check above would report it.
        editor.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAllOf1000)->Unit(benchmark::kMillisecond);

} // namespace
