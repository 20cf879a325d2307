// Text conversions on the path of every search and every verse read: folding the
// whole KJV text, and decoding and encoding it as UTF-8.
#include <benchmark/benchmark.h>

#include <QFile>

#include "BenchData.h"
#include "zvEncoding.h"
#include "zvFoldings.h"

namespace {

const QByteArray& KjvUtf8()
{
    static const QByteArray text = [] {
        QFile f(BenchSamplesDir() + QStringLiteral("/kjv.ont"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(f.fileName()));
        return f.readAll();
    }();
    return text;
}

const QString& KjvWide()
{
    static const QString text = Utf8ToWide(KjvUtf8());
    return text;
}

// Rates both in UTF-16 bytes handled and in bytes of the file's (UTF-8) text.
void SetRates(benchmark::State& state, qsizetype processedBytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * processedBytes);
    state.counters["text_bytes/s"] = benchmark::Counter(
        double(state.iterations()) * double(KjvUtf8().size()), benchmark::Counter::kIsRate,
        benchmark::Counter::kIs1024);
}

void BM_FoldKjv(benchmark::State& state)
{
    const QString& text = KjvWide();
    Foldings::Fold(text);  // the map is built on first use, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(Foldings::Fold(text));
    SetRates(state, text.size() * 2);
}
BENCHMARK(BM_FoldKjv)->Unit(benchmark::kMillisecond);

// The same text with its Latin letters moved to Cyrillic: no ASCII fast path.
void BM_FoldKjvInCyrillic(benchmark::State& state)
{
    QString text = KjvWide();
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(0x430 + (c.unicode() - 'a'));
        else if (c >= u'A' && c <= u'Z')
            c = QChar(0x410 + (c.unicode() - 'A'));
    }
    Foldings::Fold(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(Foldings::Fold(text));
    SetRates(state, text.size() * 2);
}
BENCHMARK(BM_FoldKjvInCyrillic)->Unit(benchmark::kMillisecond);

void BM_Utf8ToWideKjv(benchmark::State& state)
{
    const QByteArray& text = KjvUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8ToWide(text));
    SetRates(state, text.size());
}
BENCHMARK(BM_Utf8ToWideKjv)->Unit(benchmark::kMillisecond);

void BM_WideToUtf8Kjv(benchmark::State& state)
{
    const QString& text = KjvWide();
    for (auto _ : state)
        benchmark::DoNotOptimize(WideToUtf8(text));
    SetRates(state, text.size() * 2);
}
BENCHMARK(BM_WideToUtf8Kjv)->Unit(benchmark::kMillisecond);

void BM_Utf8PositionMapKjv(benchmark::State& state)
{
    const QByteArray& text = KjvUtf8();
    for (auto _ : state) {
        TUTF8ToWideStringPos map(text);
        benchmark::DoNotOptimize(map.WidePos(int(text.size() / 2)));
    }
    SetRates(state, text.size());
}
BENCHMARK(BM_Utf8PositionMapKjv)->Unit(benchmark::kMillisecond);

} // namespace
