// Switching the program's look on a shown main window (a Bible pane in the middle, a
// search pane at the side), offscreen: a built-in skin (palette only) and a skin file
// with a style sheet, each time until the window has repainted. Previewing a skin from
// the Skin menu is the same switch.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include "BenchProgram.h"
#include "zvSkins.h"

namespace {

const char* const SheetSkin = R"([skin]
name=Bench Sheet
[palette]
Window=#20303a
WindowText=#f0f0f0
Base=#182228
Text=#f0f0f0
[style]
QMenuBar { background: #20303a; color: #f0f0f0; }
QMenuBar::item:selected { background: #3d6fb5; }
QMenu { border: 1px solid #3d6fb5; }
QMenu::item:selected { background: #3d6fb5; color: white; }
QToolBar { border: none; background: #24343f; spacing: 2px; }
QToolButton:hover { background: #3d6fb5; border-radius: 3px; }
QStatusBar { background: #1b2a33; }
QStatusBar QLabel { padding: 0 6px; }
QLineEdit { border: 1px solid #4a6070; border-radius: 2px; padding: 1px 3px; }
QTabBar::tab { padding: 3px 8px; }
QTabBar::tab:selected { background: #3d6fb5; }
)";

struct TBenchWindow {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;
    int sheetSkin = -1;

    TBenchWindow()
    {
        BenchApplication("zv_bench_skins");
        const QString program = MakeBenchProgramFolder(root.path());
        QFile skin(program + "Modules/sheet.skn");
        skin.open(QIODevice::WriteOnly);
        skin.write(SheetSkin);
        skin.close();
        run = StartBenchProgram(program, {1000, 700});
        main = run->MainWindow();
        sheetSkin = TSkinManager::Instance().AddSkinFromFile(program + "Modules/sheet.skn");
        if (sheetSkin < 0)
            throw std::runtime_error("the style-sheet skin was refused");
    }
};

TBenchWindow& Window()
{
    static TBenchWindow& window = Bench::Keep<TBenchWindow>();
    return window;
}

// One switch: the look changes, every widget hears of it, the window paints.
void Switch(TBenchWindow& w, const QString& skin)
{
    TSkinManager::Instance().ChooseSkin(skin);
    QCoreApplication::processEvents();
    w.main->repaint();
}

void BM_SkinBuiltIn(benchmark::State& state)
{
    TBenchWindow& w = Window();
    bool flip = false;
    for (auto _ : state) {
        Switch(w, flip ? QStringLiteral("Xito") : QStringLiteral("Office 2007 Blue"));
        flip = !flip;
    }
}
BENCHMARK(BM_SkinBuiltIn)->Unit(benchmark::kMillisecond);

void BM_SkinWithStyleSheet(benchmark::State& state)
{
    TBenchWindow& w = Window();
    bool flip = false;
    for (auto _ : state) {
        Switch(w, flip ? QStringLiteral("Leopard") : QStringLiteral("Bench Sheet"));
        flip = !flip;
    }
}
BENCHMARK(BM_SkinWithStyleSheet)->Unit(benchmark::kMillisecond);

void BM_SkinToPlatformLook(benchmark::State& state)
{
    TBenchWindow& w = Window();
    bool flip = false;
    for (auto _ : state) {
        Switch(w, flip ? Skins::DefaultSkin : QStringLiteral("Athen"));
        flip = !flip;
    }
}
BENCHMARK(BM_SkinToPlatformLook)->Unit(benchmark::kMillisecond);

}  // namespace
