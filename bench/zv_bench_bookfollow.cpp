// Two study panes linked to the Bible pane, one showing the MHCC commentary and one Nave's,
// as the reader moves one verse: both panes follow the verse (the commentary finds and
// renders its entry, both ask for their tab marks) and the GUI thread takes the marks
// delivered back. The figure is the work on the GUI thread per verse move; the verses walk
// through the Gospel of John so that each move is a new verse.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchData.h"
#include "BenchServices.h"
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {

struct TBenchEnv {
    std::unique_ptr<QApplication> app;
    QTemporaryDir program;
    std::unique_ptr<TModuleManager> manager;
    std::unique_ptr<TProvided<TModuleManager>> providedManager;
    TBenchEnv()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zv_bench_bookfollow";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        UseBenchFolders();
        InitGlobals();
        BenchShowEveryScript();
        for (const char* file : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"}) {
            const QString target = program.path() + u'/' + QLatin1String(file);
            QFile::copy(BenchSamplesDir() + u'/' + QLatin1String(file), target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        SetProgramFolder(program.path() + u'/');
        TFileManager::Initialize();
        manager = std::make_unique<TModuleManager>();
        providedManager = BenchProvide(manager.get());
    }
    TModulePtr Find(const char* id) const { return manager->FindById(QString::fromLatin1(id), mkAny); }
};

TBenchEnv& Env()
{
    static TBenchEnv& env = Bench::Keep<TBenchEnv>();
    return env;
}

void BM_VerseMoveTwoLinkedPanes(benchmark::State& state)
{
    TBenchEnv& env = Env();
    const TModules modules{env.Find("MHCC"), env.Find("Naves"), env.Find("Strongs")};
    QWidget window;
    window.resize(900, 700);
    auto* commentary = new TfmBookView(&window);
    auto* dictionary = new TfmBookView(&window);
    commentary->setGeometry(0, 0, 900, 350);
    dictionary->setGeometry(0, 350, 900, 350);
    for (TfmBookView* pane : {commentary, dictionary})
        pane->SetModules(modules);
    commentary->SelectTab(modules[0].get());
    dictionary->SelectTab(modules[1].get());
    window.show();
    QApplication::processEvents();

    // John 1:1 onwards, one verse after the other (879 verses), round and round.
    const int first = BcvToVerseIndex(MakeBcv(43, 1, 1));
    const int last = BcvToVerseIndex(MakeBcv(43, 21, 25));
    int verse = first;
    for (auto _ : state) {
        commentary->SyncToVerse(verse);
        dictionary->SyncToVerse(verse);
        // The marks the workers found are delivered as queued calls on the GUI thread.
        QApplication::processEvents();
        verse = verse == last ? first : verse + 1;
    }
}
BENCHMARK(BM_VerseMoveTwoLinkedPanes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
