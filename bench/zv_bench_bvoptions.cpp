// The Bible view options dialog in a portable program started in this process, offscreen:
// opening it the first time (the dialog is made) and later (reused), a visit of one page
// (read from the settings and laid out), and OK with four Bible panes on John 3, which
// renders every pane again.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QStackedWidget>
#include <QTreeView>
#include "BenchProgram.h"
#include "IShellQuestions.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfrmOptions.h"

namespace {

constexpr int John31 = 26122;

struct TBenchOptions {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;
    double firstOpenMs = -1;

    TBenchOptions()
    {
        BenchApplication("zv_bench_bvoptions");
        run = StartBenchProgram(MakeBenchProgramFolder(root.path()), {1200, 800}, IDYES);
        main = run->MainWindow();
        for (int i = 0; i < 3; ++i)
            main->actNewBibleView->trigger();
        TVolume* kjv = VolumeManager()->FindByFileName(QStringLiteral("kjv"));
        for (TfmBibleView* pane : main->GetBiblePanes())
            pane->GoToVerseInVolume(John31, kjv);
        QCoreApplication::processEvents();
        // The first opening makes the dialog: measured once, here, before anything else.
        QElapsedTimer t;
        t.start();
        Open([](TfrmOptions& d) { d.grab(); });
        firstOpenMs = double(t.nsecsElapsed()) / 1e6;
    }
    QString Section() const { return QString::fromLatin1(main->GetActiveBiblePane()->IniSection()); }
    void Open(const std::function<void(TfrmOptions&)>& use)
    {
        TAnswer answer(use);
        const TProvided<IShellQuestions> answering(&answer);
        TfrmOptions::Execute(Section());
    }

private:
    // Answers the dialog while it shows, without a loop of its own, and closes it.
    class TAnswer final : public IShellQuestions {
    public:
        explicit TAnswer(const std::function<void(TfrmOptions&)>& use) : m_use(use) {}
        int RunDialog(QDialog& dialog) override
        {
            dialog.open();
            QCoreApplication::sendPostedEvents(&dialog);
            m_use(static_cast<TfrmOptions&>(dialog));
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        }
        QString FileToWrite(QWidget*, const QString&, const QString&) override { return {}; }

    private:
        const std::function<void(TfrmOptions&)>& m_use;
    };
};

TBenchOptions& Bench()
{
    static TBenchOptions& bench = Bench::Keep<TBenchOptions>();
    return bench;
}

void BM_OpenFirstTime(benchmark::State& state)
{
    TBenchOptions& b = Bench();
    for (auto _ : state)
        state.SetIterationTime(b.firstOpenMs / 1000.0);
    state.counters["ms"] = b.firstOpenMs;
}
BENCHMARK(BM_OpenFirstTime)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAgain(benchmark::State& state)
{
    TBenchOptions& b = Bench();
    for (auto _ : state)
        b.Open([](TfrmOptions& d) { d.grab(); });
}
BENCHMARK(BM_OpenAgain)->Unit(benchmark::kMillisecond);

// Each page in turn, from the showing's first read: the page's keys are read, its lists
// filled from the modules, and it is painted.
void BM_PageVisit(benchmark::State& state)
{
    TBenchOptions& b = Bench();
    const int page = int(state.range(0));
    b.Open([&](TfrmOptions& d) {
        for (auto _ : state) {
            d.hide();  // the next visit reads the page again
            d.open();
            d.SetActivePage(page == TfrmOptions::pgGeneral ? TfrmOptions::pgBible : TfrmOptions::pgGeneral);
            QElapsedTimer t;
            t.start();
            d.SetActivePage(page);
            d.pages->currentWidget()->grab();
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        }
    });
}
BENCHMARK(BM_PageVisit)->DenseRange(0, TfrmOptions::PageCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

// OK after a change on the colour page: written, then all four panes render John 3 again.
void BM_OkFourPanesOnJohn3(benchmark::State& state)
{
    TBenchOptions& b = Bench();
    bool woj = true;
    for (auto _ : state) {
        b.Open([&](TfrmOptions& d) {
            d.SetActivePage(TfrmOptions::pgBible);
            d.Ctl<QAbstractButton>("chkBWOJ")->setChecked(woj = !woj);
            QElapsedTimer t;
            t.start();
            d.cmdOKClick();
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        });
    }
    state.counters["panes"] = double(b.main->GetBiblePanes().size());
}
BENCHMARK(BM_OkFourPanesOnJohn3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
