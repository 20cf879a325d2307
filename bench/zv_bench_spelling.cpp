// Spelling over a 10,000-word topic of the user's own (the first 10,000 words of Nave's
// "JESUS, THE CHRIST", a hundred to a paragraph: names, places and references, so many
// words are flagged): checking every word with the English dictionary, live spelling
// looking at the whole topic, and typing one character with live spelling on and off.
// Targets: checking the topic in at most 50 ms; live spelling adds at most 5 ms to a
// keystroke on the GUI thread (the keystroke figures with and without it, compared).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextCursor>

#include "BenchStudyEnv.h"
#include "RvEditor.h"
#include "TDictionary.h"
#include "TLiveSpelling.h"
#include "TfmBookView.h"
#include "zvSpeller.h"

namespace {

TBenchStudyEnv& Env()
{
    // The run's services (the language manager among them) live in the benchmark's context.
    BenchContext();
    // Never destroyed: the application must not go at exit after Qt's platform plugin did.
    static TBenchStudyEnv* env = new TBenchStudyEnv("zv_bench_spelling");
    return *env;
}

// The words of the topic, as plain text.
QStringList TopicWords()
{
    auto naves = Env().Open<TDictionary>(QStringLiteral("naves.dct.zvm"));
    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t jesus = naves->FindTopicByWord(QStringLiteral("JESUS, THE CHRIST"), fuzzy);
    QByteArray content;
    naves->GetTopicContent(jesus, content, true);
    const QString text = naves->ContentToPlainText(content, naves->GetTopicContentType(jesus, true));
    QStringList words;
    for (const SpellWords::TWord& w : SpellWords::Split(text)) {
        words.append(text.mid(w.Start, w.Length));
        if (words.size() == 10000)
            break;
    }
    return words;
}

struct TSpellingPane {
    TBenchStudyEnv& env = Env();  // the application, before the pane's widgets
    TSpeller speller;
    QStringList words = TopicWords();
    TModulePtr book;
    int32_t topic = 0;
    TfmBookView pane;
    explicit TSpellingPane(bool live)
    {
        speller.AddDictionary(QStringLiteral("/usr/share/hunspell/en_US.dic"));
        speller.SetReady(true);
        BenchContext().Provide<TSpeller>(&speller);
        QByteArray rtf = "{\\rtf1\\ansi ";
        for (qsizetype i = 0; i < words.size(); ++i) {
            rtf += words[i].toUtf8();  // Nave's words are ASCII
            rtf += (i + 1) % 100 == 0 ? "\\par " : " ";
        }
        rtf += "}";
        const QString file = env.home.path() + QStringLiteral("/spelling.gbk.zvm");
        QFile::remove(file);
        auto own = TBook::CreateNew(file, {.Title = QStringLiteral("Own"), .ContentType = "rtf"});
        topic = own->AddTopic(QStringLiteral("Long"), rtf, false, false, 0, words.join(u' '));
        own->LoadTopics(0);
        book = own;
        pane.resize(900, 700);
        pane.SetModules({book});
        pane.show();
        QApplication::setActiveWindow(&pane);
        pane.ShowTopic(topic, book);
        if (pane.liveSpelling) {
            if (live)
                pane.liveSpelling->Flush();
            else
                pane.liveSpelling->Stop();
        }
        pane.reader->setFocus();
        // The caret in the middle of the topic, at the start of a word.
        QTextCursor caret = pane.reader->textCursor();
        caret.setPosition(pane.reader->document()->characterCount() / 2);
        caret.movePosition(QTextCursor::StartOfWord);
        pane.reader->setTextCursor(caret);
        QApplication::processEvents();
    }
    ~TSpellingPane() { BenchContext().Provide<TSpeller>(nullptr); }
    void Type(QChar c)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane.reader, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane.reader, &release);
    }
};

// Every word of the topic through the dictionary, nothing remembered between runs.
void BM_SpellCheckTenThousandWords(benchmark::State& state)
{
    TSpeller speller;
    speller.AddDictionary(QStringLiteral("/usr/share/hunspell/en_US.dic"));
    const QStringList words = TopicWords();
    int flagged = 0;
    for (auto _ : state) {
        flagged = 0;
        for (const QString& w : words)
            flagged += speller.Check(w) ? 0 : 1;
        benchmark::DoNotOptimize(flagged);
    }
    state.counters["flagged"] = flagged;
}
BENCHMARK(BM_SpellCheckTenThousandWords)->Unit(benchmark::kMillisecond);

// Live spelling looks at the whole topic afresh: every paragraph split and marked, every
// distinct word checked (all slices run back to back).
void BM_LiveSpellingWholeTopic(benchmark::State& state)
{
    TSpellingPane env(true);
    if (!env.pane.liveSpelling || !env.pane.liveSpelling->Active()) {
        state.SkipWithError("live spelling did not start");
        return;
    }
    for (auto _ : state) {
        env.pane.liveSpelling->Recheck();
        env.pane.liveSpelling->Flush();
    }
}
BENCHMARK(BM_LiveSpellingWholeTopic)->Unit(benchmark::kMillisecond);

// One keystroke in the middle of the topic and what the GUI thread does for it: the
// editor's own work, and with live spelling the changed paragraph marked again and the
// new word checked.
void KeyStroke(benchmark::State& state, bool live)
{
    TSpellingPane env(live);
    for (auto _ : state) {
        env.Type(u'x');
        if (env.pane.liveSpelling)
            env.pane.liveSpelling->Flush();
    }
    if (!env.pane.reader->Modified())
        state.SkipWithError("the typed characters were refused");
    if (live && (!env.pane.liveSpelling || !env.pane.liveSpelling->Active()))
        state.SkipWithError("live spelling did not run");
    env.pane.reader->SetModified(false);
}
void BM_KeystrokeWithoutLiveSpelling(benchmark::State& state) { KeyStroke(state, false); }
void BM_KeystrokeWithLiveSpelling(benchmark::State& state) { KeyStroke(state, true); }
BENCHMARK(BM_KeystrokeWithoutLiveSpelling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWithLiveSpelling)->Unit(benchmark::kMillisecond);

} // namespace
