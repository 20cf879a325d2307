/*
 * Merges highlight runs and writes them as tags into text that already has tags. Split separates a
 * text into its visible characters and a list of tags with positions, InsertPair adds each run's
 * tags to that list, and Join weaves the two together again. MergeRange works on the runs alone,
 * painting them into one value per character and cutting the result back into runs. SetRange does
 * both steps in order: first the merge, then the insertion. The templates serve 8-bit and wide
 * text with the same logic.
 */
#include "zvHighlightMarkup.h"

#include <algorithm>
#include "zvErrors.h"

namespace {

// Longest verse line is 32,767 bytes; anything far past that is damaged data.
constexpr int MaxRunPos = 65535;

void CheckRun(const TTagData& run)
{
    // The end is checked against the start, so it relies on the start having passed first. An
    // empty run, with both equal, is accepted.
    CheckRange(int(run.Kind), hkUnderline, hkItalic);
    CheckRange(run.StartPos, 0, MaxRunPos);
    CheckRange(run.EndPos, run.StartPos, MaxRunPos);
}

QByteArray OpeningTag(const TTagData& run)
{
    switch (run.Kind) {
    case hkUnderline: return "span style=\"border-bottom:" + run.Tag + ";\"";
    case hkBackground: return "span style=\"background:" + run.Tag + "\"";
    case hkFontColor: return "font color=\"" + run.Tag + "\"";
    case hkBold: return "b";
    default: return "i";
    }
}

QByteArray ClosingTag(uint8_t kind)
{
    switch (kind) {
    case hkUnderline:
    case hkBackground: return "/span";
    case hkFontColor: return "/font";
    case hkBold: return "/b";
    default: return "/i";
    }
}

void SortByKind(TTagDataList& runs)
{
    // The stable sort keeps runs of one kind in their given order. That matters in MergeRange,
    // where a later run paints over an earlier one.
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a->Kind < b->Kind; });
}

template <typename S>
S FromBytes(const QByteArray& b)
{
    if constexpr (std::is_same_v<S, QString>)
        return QString::fromUtf8(b);
    else
        return b;
}

template <typename S>
S Split(const S& text, std::vector<TTagAt<S>>& tags)
{
    tags.clear();
    S visible;
    visible.reserve(text.size());
    qsizetype tagStart = -1;  // index of the open "<", -1 outside a tag
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text[i];
        if (c == '<') {
            if (tagStart >= 0)  // the earlier "<" opened no tag after all
                visible += text.mid(tagStart, i - tagStart);
            tagStart = i;
        } else if (c == '>' && tagStart >= 0) {
            // visible does not grow inside a tag, so its size is the position where the tag began.
            // In "a<b<i>c" the first "<" turns out to be text, so tag "i" gets position 3 and the
            // visible text is "a<bc".
            tags.push_back({text.mid(tagStart + 1, i - tagStart - 1), int(visible.size())});
            tagStart = -1;
        } else if (tagStart < 0) {
            visible += c;
        }
    }
    if (tagStart >= 0)
        visible += text.mid(tagStart);
    return visible;
}

template <typename S>
S Join(const S& visible, const std::vector<TTagAt<S>>& tags)
{
    S out;
    out.reserve(visible.size() + qsizetype(tags.size()) * 8);
    qsizetype copied = 0;
    for (const auto& t : tags) {
        // Clamping keeps a position beyond the text, or behind what is already copied, from losing
        // the tag: it is written at the nearest possible place. A run that reaches past the end of
        // the verse is thus closed at its end.
        const qsizetype upTo = std::clamp<qsizetype>(t.Pos, copied, visible.size());
        out += visible.mid(copied, upTo - copied);
        copied = upTo;
        out += '<';
        out += t.Tag;
        out += '>';
    }
    out += visible.mid(copied);
    return out;
}

template <typename S>
int FindIndex(int pos, const std::vector<TTagAt<S>>& tags)
{
    // The binary search needs tags in ascending position. Tags exactly at pos are passed over, so
    // a new tag inserted at the result stands after them.
    const auto it = std::upper_bound(tags.begin(), tags.end(), pos,
                                     [](int p, const TTagAt<S>& t) { return p < t.Pos; });
    return int(it - tags.begin());
}

// Works from left to right, one piece per pass. Take "abc<i>def</i>gh" with a bold run 1..8: the
// pieces end at the old tags at 3 and 6, giving "a<b>bc</b><i><b>def</b></i><b>gh</b>". Each pass
// moves startPos to a greater position, so the loop ends.
template <typename S>
void InsertPair(const S& open, const S& close, int startPos, std::vector<TTagAt<S>>& tags, int endPos)
{
    for (;;) {
        const int i1 = FindIndex(startPos, tags);
        const int i2 = FindIndex(endPos, tags);
        if (i1 == i2) {
            // No old tag lies after startPos and up to endPos, so the rest is one piece. The
            // closing tag goes in first; the opening tag inserted at the same index then pushes it
            // back into second place.
            tags.insert(tags.begin() + i2, {close, endPos});
            tags.insert(tags.begin() + i1, {open, startPos});
            return;
        }
        if (i1 > i2)  // an end before the start
            throw ERangeError();
        tags.insert(tags.begin() + i1, {open, startPos});
        const int p = tags[size_t(i1) + 1].Pos;  // the first old tag after startPos
        // The closing tag goes before the old tag at the same position, so the piece ends before
        // that tag opens or closes anything. When p is endPos, the old tag stays outside the pair.
        tags.insert(tags.begin() + i1 + 1, {close, p});
        if (p == endPos)
            return;
        startPos = p;
    }
}

template <typename S>
S Insert(const S& text, const TTagDataList& runs)
{
    // Sorting a copy leaves the caller's order alone. Lower kinds are inserted first and so end up
    // outside: underline and bold over the same range give the span around the "b".
    TTagDataList sorted = runs;
    SortByKind(sorted);
    std::vector<TTagAt<S>> tags;
    const S visible = Split(text, tags);
    for (const auto& run : sorted) {
        CheckRun(*run);
        InsertPair(FromBytes<S>(OpeningTag(*run)), FromBytes<S>(ClosingTag(run->Kind)), run->StartPos, tags,
                   run->EndPos);
    }
    return Join(visible, tags);
}

// The request value as the merge sees it: an empty value sets a toggle, the
// no-value marker clears.
QByteArray RequestValue(const QByteArray& value)
{
    // MergeRange reads an empty value as "no mark", so a toggle needs a non-empty value to be able
    // to set anything.
    if (value.isEmpty())
        return " ";
    if (value == TagNoValue)
        return {};
    return value;
}

} // namespace

namespace HtmlFmt {

QByteArray InsertMarkup(const QByteArray& text, const TTagDataList& runs) { return Insert(text, runs); }

QString InsertMarkupW(const QString& text, const TTagDataList& runs) { return Insert(text, runs); }

QByteArray SplitTags(const QByteArray& text, TTagList& tags) { return Split(text, tags); }
QString SplitTagsW(const QString& text, TTagListW& tags) { return Split(text, tags); }
QByteArray JoinTags(const QByteArray& visible, const TTagList& tags) { return Join(visible, tags); }
QString JoinTagsW(const QString& visible, const TTagListW& tags) { return Join(visible, tags); }
int FindTagIndex(int pos, const TTagList& tags) { return FindIndex(pos, tags); }
int FindTagIndexW(int pos, const TTagListW& tags) { return FindIndex(pos, tags); }

void InsertTagPair(const QByteArray& open, const QByteArray& close, int startPos, TTagList& tags, int endPos)
{
    InsertPair(open, close, startPos, tags, endPos);
}

void InsertTagPairW(const QString& open, const QString& close, int startPos, TTagListW& tags, int endPos)
{
    InsertPair(open, close, startPos, tags, endPos);
}

void MergeRange(const QByteArray& value, int start, int end, bool toggle, TTagDataList& runs, uint8_t kind)
{
    CheckRange(start, 0, MaxRunPos);
    CheckRange(end, 0, MaxRunPos);
    if (runs.empty() && !value.isEmpty()) {
        runs.push_back(std::make_shared<TTagData>(value, start, end, kind));
        return;
    }
    // Paint the runs of this kind into one value per position, apply the request to
    // the positions, and cut the positions back into runs.
    int last = end;
    for (const auto& run : runs)
        if (run->Kind == kind) {
            // Checking before last is raised keeps cells at 65,536 entries at most and the
            // painting below inside it.
            CheckRun(*run);
            last = std::max(last, run->EndPos);
        }
    // The extra cell at index last stays empty, since painting and filling both stop before their
    // end position.
    std::vector<QByteArray> cells(size_t(last) + 1);
    for (const auto& run : runs)
        if (run->Kind == kind)
            for (int p = run->StartPos; p < run->EndPos; ++p)
                cells[size_t(p)] = run->Tag;
    std::erase_if(runs, [kind](const auto& run) { return run->Kind == kind; });

    if (start < end) {
        QByteArray fill = value;
        if (toggle) {
            const QByteArray first = cells[size_t(start)];
            const bool uniform = std::all_of(cells.begin() + start, cells.begin() + end,
                                             [&](const QByteArray& c) { return c == first; });
            // A toggle over a mixed range takes the value of its first character. With bold on
            // 2..5, a request for 2..8 makes all of it bold; the same request again finds a
            // uniform range and clears it.
            fill = !uniform ? first : first.isEmpty() ? value : QByteArray();
        }
        std::fill(cells.begin() + start, cells.begin() + end, fill);
    }
    for (int p = 0; p <= last;) {
        if (cells[size_t(p)].isEmpty()) {
            ++p;
            continue;
        }
        int q = p + 1;
        // Neighbouring cells with equal values join into one run, so the rebuilt runs of this kind
        // neither overlap nor touch with the same value. They go behind the runs of the other
        // kinds.
        while (q <= last && cells[size_t(q)] == cells[size_t(p)])
            ++q;
        runs.push_back(std::make_shared<TTagData>(cells[size_t(p)], p, q, kind));
        p = q;
    }
}

void SetRange(const QByteArray& text, int start, QByteArray& result, TTagDataList& runs, uint8_t kind,
              const QByteArray& value, int end)
{
    SortByKind(runs);
    if (start != -1)
        MergeRange(RequestValue(value), start, end, kind == hkBold || kind == hkItalic, runs, kind);
    // With an empty text only the runs are updated and result keeps what it held.
    if (!text.isEmpty())
        result = InsertMarkup(text, runs);
}

void SetRangeW(const QString& text, int start, QString& result, TTagDataList& runs, uint8_t kind,
               const QByteArray& value, int end)
{
    SortByKind(runs);
    if (start != -1)
        MergeRange(RequestValue(value), start, end, kind == hkBold || kind == hkItalic, runs, kind);
    if (!text.isEmpty())
        result = InsertMarkupW(text, runs);
}

QByteArray ConcatStrings(const QByteArrayList& list) { return list.join(); }

} // namespace HtmlFmt
