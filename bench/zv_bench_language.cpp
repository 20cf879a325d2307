// A switch of the user-interface language with everything that follows it: the language
// file read, book names and patterns reloaded, the main window and every pane translated,
// captions, panels and chevrons refreshed and the Bible panes redrawn. The program runs
// offscreen on the sample Bibles in a portable folder holding English and a second
// language made from it, with three Bible panes and three Bible search panes open; the
// timing alternates between the two languages.
#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include "BenchData.h"
#include "TMainReaderForm.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvShellHooks.h"
#include "zvStartup.h"
#include "zvSystem.h"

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
    QTemporaryDir home;
    QTemporaryDir root;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;

    TBenchLanguages()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(v, home.path().toUtf8());
        static int argc = 1;
        static char name[] = "zv_bench_language";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const QString program = root.path() + "/program/";
        QDir().mkpath(program + "Modules");
        QDir().mkpath(program + "Templates");
        WriteAll(program + "compact", {});
        for (const char* file : {"kjv.ont", "web.ont", "rv1909.ont"})
            QFile::link(BenchSamplesDir() + "/" + file, program + "Modules/" + file);
        QFile::copy(BenchSamplesDir() + "/../resources/templates/config.ini", program + "Templates/config.ini");
        QByteArray english = ReadAll(BenchSamplesDir() + "/../resources/english.lng");
        WriteAll(program + "english.lng", english);
        english.replace("name=English (EN)", "name=Other (XX)");
        english.replace("rc_searchview_title='Bible Search view [%d]'", "rc_searchview_title='Suche [%d]'");
        english.replace("rc_bk_alias1_1='Genesis'", "rc_bk_alias1_1='Erstes Mose'");
        WriteAll(program + "other.lng", english + "[TMainReaderForm]\r\nmnuFile.Caption='&Datei'\r\n");

        SetProgramFolder(program);
        InitCoreResources();
        InitGlobals();
        InstallShellHooks();
        SetMessageBoxHook([](const TMessageBoxRequest&) { return IDOK; });
        run = std::make_unique<TZelvoraProgram>();
        if (!run->Start({}))
            throw std::runtime_error("no main window");
        main = run->MainWindow();
        main->resize(1200, 800);
        main->show();
        QCoreApplication::processEvents();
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
    static TBenchLanguages bench;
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
