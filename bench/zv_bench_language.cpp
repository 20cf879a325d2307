// A switch of the user-interface language with everything that follows it: the language
// file read, book names and patterns reloaded, the main window and every pane translated,
// captions, panels and chevrons refreshed and the Bible panes redrawn. The program runs
// offscreen on the sample Bibles in a portable folder holding English and a second
// language made from it, with three Bible panes and three Bible search panes open; the
// timing alternates between the two languages.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <QAction>
#include <QMenu>
#include "BenchProgram.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

struct TBenchLanguages {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;

    TBenchLanguages()
    {
        BenchApplication("zv_bench_language");
        const QString program = MakeBenchProgramFolder(root.path());
        QByteArray english = ReadAll(BenchSamplesDir() + "/../resources/english.lng");
        WriteAll(program + "english.lng", english);
        english.replace("name=English (EN)", "name=Other (XX)");
        english.replace("rc_searchview_title='Bible Search view [%d]'", "rc_searchview_title='Suche [%d]'");
        english.replace("rc_bk_alias1_1='Genesis'", "rc_bk_alias1_1='Erstes Mose'");
        WriteAll(program + "other.lng", english + "[TMainReaderForm]\r\nmnuFile.Caption='&Datei'\r\n");

        run = StartBenchProgram(program, {1200, 800});
        main = run->MainWindow();
        while (main->GetBiblePanes().size() < 3)
            main->actNewBibleView->trigger();
        while (main->Panes().Panes(BibleSearchPaneFamily()).size() < 3)
            main->actNewSearchView->trigger();
        QCoreApplication::processEvents();
    }
    QAction* Item(const QString& language)
    {
        main->mnuLangsPopup();
        for (QAction* a : main->mnuLangs->actions())
            if (a->objectName() == language)
                return a;
        throw std::runtime_error("no language item");
    }
};

void BM_LanguageSwitch(benchmark::State& state)
{
    static TBenchLanguages& bench = Bench::Keep<TBenchLanguages>();
    QAction* languages[] = {bench.Item("other"), bench.Item("english")};
    int next = 0;
    for (auto _ : state) {
        bench.main->SelectLanguage(languages[next]);
        QCoreApplication::processEvents();  // the panes' redraw belongs to the switch
        next = 1 - next;
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);

}
