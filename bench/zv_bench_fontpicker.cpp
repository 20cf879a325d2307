// The font box: completing a typed name among 1,000 font names, one keystroke at a time
// (aim: 1 ms or less per key), and one scroll step of the drop-down over 500 families,
// each row drawn in its own face (aim: 16 ms or less, one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

#include "BenchProgram.h"
#include "zvFontUtils.h"
#include "zvSpTbxFontComboBox.h"

namespace {

// Names shaped like a desktop's families: a few dozen foundry words, each with styles
// and scripts, so a typed prefix matches many names.
TTntStringListWin9x FontNames(int count)
{
    static const char* words[] = {"Noto",   "DejaVu", "Liberation", "Source", "Ubuntu", "Cantarell", "Droid",
                                  "Fira",   "Gentium", "Linux",     "Lato",   "Open",   "Roboto",    "Oxygen",
                                  "Nimbus", "URW",    "Free",       "Bitstream", "Courier", "Times", "Helvetica",
                                  "Palatino", "Century", "Garamond", "Junicode", "Ezra", "SBL", "Cardo", "Tinos",
                                  "Arimo",  "Cousine", "Caladea",   "Carlito", "Gelasio", "Amiri", "Scheherazade",
                                  "Lohit",  "Kacst",  "Tlwg",       "Mukti"};
    static const char* styles[] = {"Sans", "Serif", "Mono", "Sans Condensed", "Serif Display", "UI",
                                   "Sans Arabic", "Sans Hebrew", "Serif Greek", "Symbols", "Math", "Text",
                                   "Book", "Light", "Black", "Narrow", "Rounded", "Slab", "Script", "Hand",
                                   "Pro", "Classic", "Display", "Caption", "Heading"};
    QStringList names;
    for (int i = 0; names.size() < count; ++i) {
        const int w = i % int(std::size(words));
        const int s = (i / int(std::size(words))) % int(std::size(styles));
        QString name = QString::fromLatin1(words[w]) + u' ' + QString::fromLatin1(styles[s]);
        if (i >= int(std::size(words) * std::size(styles)))
            name += QStringLiteral(" %1").arg(i);
        names.append(name);
    }
    return FontUtils::BuildFontList(names, [](const QString&) { return QString(); });
}

void TypeKey(QLineEdit* edit, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
}

struct TBenchBox {
    QApplication& app = BenchApplication("zv_bench_fontpicker");  // before any widget
    QWidget window;
    TSpTbxFontComboBox* box;
    explicit TBenchBox(int fonts)
    {
        box = new TSpTbxFontComboBox(&window);
        box->SetFontList(FontNames(fonts));
        box->SetRecentFonts({QStringLiteral("Noto Serif"), QStringLiteral("Gentium Book")});
        window.setGeometry(50, 50, 300, 60);
        window.show();
        box->Edit()->setFocus();
        QCoreApplication::processEvents();
    }
};

// Each key of "liberation serif d" typed in turn; the text starts empty again after the last.
void BM_CompletionPerKeystroke(benchmark::State& state)
{
    TBenchBox b(1000);
    QLineEdit* edit = b.box->Edit();
    const QString typed = QStringLiteral("liberation serif d");
    int at = 0;
    for (auto _ : state) {
        if (at == typed.size()) {
            state.PauseTiming();
            b.box->SetText(QString());
            at = 0;
            state.ResumeTiming();
        }
        TypeKey(edit, typed.at(at++));
        benchmark::DoNotOptimize(edit->text());
    }
    state.counters["names"] = double(b.box->Items().size());
}
BENCHMARK(BM_CompletionPerKeystroke)->Unit(benchmark::kMicrosecond);

// One wheel-sized step (three rows) down the open list and the repaint of what shows;
// back to the top after the end. Every face has been drawn once before the timing, as
// after the first pass through the list.
void BM_DropDownScrollStep(benchmark::State& state)
{
    TBenchBox b(500);
    b.box->DropDown();
    QCoreApplication::processEvents();
    QListView* list = b.box->ListView();
    QScrollBar* bar = list->verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); v += 3) {
        bar->setValue(v);
        list->viewport()->repaint();
    }
    bar->setValue(0);
    for (auto _ : state) {
        const int next = bar->value() + 3 > bar->maximum() ? 0 : bar->value() + 3;
        bar->setValue(next);
        list->viewport()->repaint();
    }
    state.counters["rows"] = double(list->model()->rowCount());
    b.box->ClosePopup();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_DropDownScrollStep)->Unit(benchmark::kMillisecond);


}
