// Parsing the link targets of one chapter: what hovering and clicking through a rendered
// chapter costs. The targets are those the markup converter writes for John 3 of the
// bundled KJV, one Strong's link per Strong's tag, resolved against a stand-in Strong's
// dictionary (a hash look-up, so the figure is the parser's own cost).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>
#include "BenchData.h"
#include "TURLData.h"
#include "TURLDataHooks.h"
#include "zvLinks.h"
#include "zvConst.h"
#include "zvPcre.h"

namespace {

QByteArrayList John3Verses()
{
    QFile f(BenchSamplesDir() + QStringLiteral("/kjv.ont"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    const QByteArrayList lines = f.readAll().split('\n');  // line n is verse index n
    const int first = GlobalUtils::EncodeVerseIndex(43, 3, 1);
    const int next = GlobalUtils::EncodeVerseIndex(43, 4, 1);
    return lines.mid(first - 1, next - first);
}

struct TChapterLinks {
    QByteArrayList targets;
    QStringList numbers;
};

const TChapterLinks& John3()
{
    static const TChapterLinks links = [] {
        const TPcrePtr tag = TPcre::Compile(R"(<W([GH]\d+)([XxSs])?>)");
        TChapterLinks out;
        for (const QByteArray& verse : John3Verses()) {
            for (const TPcreMatch& m : tag->MatchAll(verse)) {
                const char flag = m.Group(2).isEmpty() ? 0 : char(m.Group(2).toUpper()[0]);
                out.targets += ZvLinks::MakeStrongTarget(ZvLinks::NameStrong, m.Group(1), false,
                                                         flag == 'X'   ? ZvLinks::TStrongFlag::InOrig
                                                         : flag == 'S' ? ZvLinks::TStrongFlag::SameAsPrev
                                                                       : ZvLinks::TStrongFlag::None);
                out.numbers += QString::fromLatin1(m.Group(1));
            }
        }
        if (out.targets.isEmpty())
            qFatal("no Strong's tags in John 3");
        return out;
    }();
    return links;
}

// A Strong's dictionary that knows every number of the chapter.
class FakeStrongs {
public:
    FakeStrongs()
    {
        for (const QString& number : John3().numbers)
            m_topics.insert(number, int(m_topics.size()) + 1);
        URLHooks::GetStrongsDictionary = [this](const QString&) { return Module(); };
        URLHooks::IsDictionaryLike = [this](TModule* m) { return m == Module(); };
        URLHooks::FindTopicByWord = [this](TModule*, const QString& w) { return m_topics.value(w); };
    }
    ~FakeStrongs() { URLHooks::ResetDefaults(); }
    TModule* Module() { return reinterpret_cast<TModule*>(&m_tag); }

private:
    char m_tag = 0;
    QHash<QString, int> m_topics;
};

void BM_ParseURLJohn3StrongLinks(benchmark::State& state)
{
    const QByteArrayList& targets = John3().targets;
    FakeStrongs dictionary;
    for (auto _ : state) {
        for (const QByteArray& t : targets) {
            const IURLDataPtr link = ParseURL(t, nullptr, QStringLiteral("bible"));
            if (!link->IsValid())
                state.SkipWithError("a Strong's link did not resolve");
            benchmark::DoNotOptimize(link);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * targets.size());
    state.counters["links"] = double(targets.size());
}
BENCHMARK(BM_ParseURLJohn3StrongLinks)->Unit(benchmark::kMicrosecond);

// The same targets with nothing to resolve them: the grammar alone.
void BM_ParseURLJohn3Unresolved(benchmark::State& state)
{
    const QByteArrayList& targets = John3().targets;
    for (auto _ : state)
        for (const QByteArray& t : targets)
            benchmark::DoNotOptimize(ParseURL(t));
    state.SetItemsProcessed(int64_t(state.iterations()) * targets.size());
}
BENCHMARK(BM_ParseURLJohn3Unresolved)->Unit(benchmark::kMicrosecond);

} // namespace
