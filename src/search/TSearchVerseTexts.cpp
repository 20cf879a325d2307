#include "TSearchVerseTexts.h"
#include <algorithm>
#include "TSearchTextCache.h"
#include "TVolume.h"
#include "zvEncoding.h"
#include "zvMarkupFilters.h"

namespace {

// Wide enough for every verse a proximity operator can reach from the verse being
// evaluated, so that none is read twice while the run moves on.
constexpr int WindowSize = 1024;
static_assert(WindowSize > 2 * TaaSearchParser::MaxNearVerses + 1);

// The entry of a table of first verses (index 1..) that holds verse.
template <size_t N>
int IndexHolding(const std::array<int16_t, N>& firstVerses, int verse)
{
    const auto it = std::upper_bound(firstVerses.begin() + 1, firstVerses.end(), verse);
    return int(it - firstVerses.begin()) - 1;
}

// Whether target lies past the unit [first, next) that holds verse, in the direction of
// offset; the first and last unit are bounded by the Bible itself.
bool CrossesUnit(int target, int offset, int unit, int lastUnit, int first, int next)
{
    if (offset > 0 && unit < lastUnit && target >= next)
        return true;
    return offset < 0 && unit > 1 && target < first;
}

} // namespace

TSearchVerseTexts::TSearchVerseTexts(TVolume& volume, TNearBreak nearBreak, TOptionSwitches* options)
    : m_volume(volume), m_break(nearBreak), m_options(options), m_utf8(volume.IsUtf8()), m_window(WindowSize)
{
}

int TSearchVerseTexts::NearVerseIndex(int verse, int offset) const
{
    const int target = verse + offset;
    if (target < m_volume.GetFirstVerse() || target > m_volume.GetLastVerse())
        return 0;
    if (m_break == nbBooks) {
        const int b = IndexHolding(BookFirstVerse, verse);
        if (CrossesUnit(target, offset, b, MaxBook, BookFirstVerse[b], BookFirstVerse[b + 1]))
            return 0;
    } else if (m_break == nbChapters) {
        const int c = IndexHolding(ChapterFirstVerse, verse);
        if (CrossesUnit(target, offset, c, MaxChapterIndex, ChapterFirstVerse[c], ChapterFirstVerse[c + 1]))
            return 0;
    }
    return target;
}

TSearchVerseTexts::TVerse& TSearchVerseTexts::Slot(int verse)
{
    TVerse& v = m_window[size_t(verse) % m_window.size()];
    if (v.Index == verse)
        return v;
    // The strings are overwritten as they are needed again; only the flags say so.
    v.Index = verse;
    v.HasStored = v.HasPlain = v.HasTagged = false;
    return v;
}

const QByteArray& TSearchVerseTexts::Stored(TVerse& v)
{
    if (!v.HasStored) {
        if (m_utf8)
            m_volume.GetVerseText(v.Index, nullptr, v.Stored, m_options, nullptr, vmSearchRules);
        else
            m_volume.GetRawVerseText(v.Index, v.Stored);
        v.HasStored = true;
    }
    return v.Stored;
}

// Reading a verse from the volume rejects an index outside every Bible; the cache, which
// only knows this Bible's verses, must not answer such an index with an empty text, so the
// volume is asked and raises its own error.
const TSearchTextCache& TSearchVerseTexts::SearchTexts(int verse)
{
    if (verse < 1 || verse > MaxVerseIndex)
        Stored(Slot(verse));
    if (!m_texts)
        m_texts = TSearchTextCache::For(m_volume, m_options);
    return *m_texts;
}

QByteArray TSearchVerseTexts::Plain(int verse)
{
    if (!m_utf8)
        return SearchTexts(verse).Plain(verse);
    // The UTF-8 bytes exactly as stored, which a round trip through UTF-16 would not keep
    // for a malformed sequence; only callers outside the search ask for them.
    TVerse& v = Slot(verse);
    if (!v.HasPlain) {
        v.Plain = Stored(v);
        Filters::ToPlainText(v.Plain);
        qsizetype first = 0, end = v.Plain.size();
        while (first < end && v.Plain[first] == ' ')
            ++first;
        while (end > first && v.Plain[end - 1] == ' ')
            --end;
        v.Plain = v.Plain.mid(first, end - first);
        v.HasPlain = true;
    }
    return v.Plain;
}

QString TSearchVerseTexts::PlainWide(int verse)
{
    return SearchTexts(verse).PlainWide(verse);
}

void TSearchVerseTexts::GetNearTextW(int verse, int offset, QString& text, bool& outOfRange, bool tagged)
{
    const int target = NearVerseIndex(verse, offset);
    outOfRange = target == 0;
    text.clear();
    if (outOfRange)
        return;
    if (!tagged) {
        text = PlainWide(target);
        return;
    }
    TVerse& v = Slot(target);
    if (!v.HasTagged) {
        v.TaggedWide = Utf8ToWide(Stored(v));
        v.HasTagged = true;
    }
    text = v.TaggedWide;
}

void TSearchVerseTexts::GetNearText(int verse, int offset, QByteArray& text, bool& outOfRange, bool tagged)
{
    const int target = NearVerseIndex(verse, offset);
    outOfRange = target == 0;
    text.clear();
    if (!outOfRange)
        text = tagged ? Stored(Slot(target)) : Plain(target);
}

TVerseWideTextEvent TSearchVerseTexts::WideTextEvent()
{
    return [this](int verse, int offset, QString& text, bool& outOfRange, bool tagged) {
        GetNearTextW(verse, offset, text, outOfRange, tagged);
    };
}

TVerseTextEvent TSearchVerseTexts::TextEvent()
{
    return [this](int verse, int offset, QByteArray& text, bool& outOfRange, bool tagged) {
        GetNearText(verse, offset, text, outOfRange, tagged);
    };
}

// Only word terms read a verse's plain text; Strong's numbers and morphology patterns read
// its tags. A plain text never holds "<", so for a query of tags alone an empty text gives
// the same answers without making the plain text of every verse.
bool TSearchVerseTexts::EvaluateVerse(const TaaSearchParser& parser, int verse, int& fromOffset, int& toOffset)
{
    if (&parser != m_parser) {
        m_parser = &parser;
        m_parserReadsPlain = false;
        for (const TaaRPNNode* n = parser.RpnList.get(); n; n = n->Next.get())
            m_parserReadsPlain = m_parserReadsPlain || n->Kind() == TRpnKind::Word;
        m_prefilter = std::make_unique<TSearchPrefilter>(parser);
        if (!m_prefilter->RulesOut())
            m_prefilter.reset();
    }
    TNearWData state;
    fromOffset = toOffset = 0;
    if (!m_parserReadsPlain) {
        return m_utf8 ? parser.EvaluateWide(QString(), parser.Root, state, toOffset, fromOffset, verse)
                      : parser.Evaluate(QByteArray(), parser.Root, state, toOffset, fromOffset, verse);
    }
    const TSearchTextCache& texts = SearchTexts(verse);
    // A parser told another code page than the Bible's decodes the bytes its own way.
    if (!m_utf8 && parser.CodePage != texts.CodePage())
        return parser.Evaluate(texts.Plain(verse), parser.Root, state, toOffset, fromOffset, verse);
    const QString plain = texts.PlainWide(verse);
    const QString folded = texts.Folded(verse);
    if (m_prefilter && !m_prefilter->MayMatch(parser.IgnoreCase ? folded : plain))
        return false;
    return parser.EvaluatePrepared(plain, folded, !m_utf8, parser.Root, state, toOffset, fromOffset, verse);
}
