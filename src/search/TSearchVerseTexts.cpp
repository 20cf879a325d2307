#include "TSearchVerseTexts.h"
#include <algorithm>
#include <cstring>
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
    v.HasPlain = v.HasTagged = false;
    if (m_utf8)
        m_volume.GetVerseText(verse, nullptr, v.Stored, m_options, nullptr, vmSearchRules);
    else
        m_volume.GetRawVerseText(verse, v.Stored);
    return v;
}

QByteArray TSearchVerseTexts::Plain(int verse)
{
    TVerse& v = Slot(verse);
    if (!v.HasPlain) {
        // Copied into the slot's own buffer, which the verse that held the slot before
        // leaves behind: no allocation per verse once the window is full.
        v.Plain.resize(v.Stored.size());
        if (!v.Stored.isEmpty())
            memcpy(v.Plain.data(), v.Stored.constData(), size_t(v.Stored.size()));
        Filters::ToPlainText(v.Plain);
        if (m_utf8)
            v.PlainWide = Utf8ToWide(v.Plain);
        v.HasPlain = true;
    }
    return v.Plain;
}

QString TSearchVerseTexts::PlainWide(int verse)
{
    Plain(verse);
    return Slot(verse).PlainWide;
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
        v.TaggedWide = Utf8ToWide(v.Stored);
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
        text = tagged ? Slot(target).Stored : Plain(target);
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
    }
    TNearWData state;
    fromOffset = toOffset = 0;
    if (m_utf8)
        return parser.EvaluateWide(m_parserReadsPlain ? PlainWide(verse) : QString(), parser.Root, state, toOffset,
                                   fromOffset, verse);
    return parser.Evaluate(m_parserReadsPlain ? Plain(verse) : QByteArray(), parser.Root, state, toOffset,
                           fromOffset, verse);
}
