// The markup converter on every verse of the bundled KJV, as a Bible pane runs it for each
// verse it shows (Strong's numbers, words of Jesus, added words, titles and notes), and
// the plain-text filter the search runs over every verse of a volume.
#include <benchmark/benchmark.h>

#include <vector>
#include <QFile>

#include "BenchData.h"
#include "TParsingHelper.h"
#include "zvFilters.h"
#include "zvRtfColor.h"

namespace {

// The 31,102 verse lines, escaped for RTF as the renderer hands them over.
const std::vector<QByteArray>& KjvVerses()
{
    static const std::vector<QByteArray> verses = [] {
        QFile f(BenchSamplesDir() + QStringLiteral("/kjv.ont"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(f.fileName()));
        QByteArray all = f.readAll();
        if (all.startsWith("\xEF\xBB\xBF"))
            all.remove(0, 3);
        std::vector<QByteArray> lines;
        for (QByteArray line : all.split('\n')) {
            if (lines.size() == size_t(MaxVerseIndex))
                break;
            if (line.endsWith('\r'))
                line.chop(1);
            lines.push_back(GlobalUtils::EscapeRtf(line));
        }
        return lines;
    }();
    return verses;
}

void SetVerseRate(benchmark::State& state)
{
    state.counters["verses/s"] =
        benchmark::Counter(double(state.iterations()) * double(KjvVerses().size()), benchmark::Counter::kIsRate);
}

void BM_ConvertKjvToRtf(benchmark::State& state)
{
    const std::vector<QByteArray>& verses = KjvVerses();
    TParsingHelper s;
    TBibleFormatOptions& o = s.Options;
    o.ShowStrongs = o.ShowFootnotes = o.ShowXrefs = o.ShowHeadings = o.ShowWOJ = o.AddedItalic = true;
    o.StrongsDictionary = QStringLiteral("[strong]");
    o.StrongsFontSize = 14;
    o.FootnotesPos = 2;
    s.UntranslatedStrongFormat = "(%s)";
    s.SameWordStrongFormat = "[%s]";
    for (auto _ : state) {
        qsizetype bytes = 0;
        int chapter = 0;
        for (int index = 1; index <= MaxVerseIndex; ++index) {
            if (const int c = GlobalUtils::VerseIndexToChapterIndex(index); c != chapter) {
                chapter = c;
                s.BeginChapter();
            }
            s.CurrentVerseIndex = index;
            s.BeginRender();
            bytes += Filters::ProcessTags(verses[size_t(index - 1)], &s, ConvertTag).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    SetVerseRate(state);
}
BENCHMARK(BM_ConvertKjvToRtf)->Unit(benchmark::kMillisecond);

void BM_KjvToPlainText(benchmark::State& state)
{
    const std::vector<QByteArray>& verses = KjvVerses();
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QByteArray& verse : verses) {
            QByteArray text = verse;
            Filters::ToPlainText(text);
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    SetVerseRate(state);
}
BENCHMARK(BM_KjvToPlainText)->Unit(benchmark::kMillisecond);

} // namespace
