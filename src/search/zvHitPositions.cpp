// Where the query words stand in a verse that a search hit shows, so the Bible pane can
// mark them. Every query word is marked wherever it occurs, whether or not that
// occurrence took part in the match.
#include <algorithm>
#include "SearchWordMatch.h"
#include "TaaSearchParser.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvStrings.h"

namespace {

struct THit {
    int Start;  // 0-based, end exclusive
    int End;
    int Word;
};

// The marker's own whole-word rule: only the characters right next to the occurrence.
template <typename IsWordChar>
void MarkPlainWord(const QString& word, const QString& text, bool wholeWords, int wordIndex,
                   std::vector<THit>& hits, IsWordChar isWordChar)
{
    if (word.isEmpty())
        return;
    const qsizetype len = word.size();
    for (qsizetype at = IndexOfUnits(text, word); at >= 0; at = IndexOfUnits(text, word, at + len)) {
        const bool wordBefore = at > 0 && isWordChar(text[at - 1]);
        const bool wordAfter = at + len < text.size() && isWordChar(text[at + len]);
        if (wholeWords && (wordBefore || wordAfter))
            continue;
        hits.push_back({int(at), int(at + len), wordIndex});
    }
}

void MarkWildcardWord(const TPcre& re, const QString& text, int wordIndex, std::vector<THit>& hits)
{
    const QByteArray utf8 = WideToUtf8(text);
    const int group = re.GroupNumber("match");
    for (const TPcreMatch& m : re.MatchAll(utf8)) {
        const int g = group >= 0 && m.HasGroup(group) ? group : 0;
        hits.push_back({GlobalUtils::Utf8PrefixWideLen(utf8, m.Start(g)),
                        GlobalUtils::Utf8PrefixWideLen(utf8, m.End(g)), wordIndex});
    }
}

// A range in the folded text back in the text as shown: a hit also covers the marks
// and other units folding dropped right after it.
void MapToUnfolded(std::vector<THit>& hits, const QString& text)
{
    for (THit& h : hits) {
        h.Start = Foldings::FoldedToOriginalPos(h.Start + 1, text) - 1;
        h.End = Foldings::FoldedToOriginalPos(h.End + 1, text) - 1;
    }
}

// Walks the query's words and tags: tags go to the reference, each distinct word's
// occurrences to hits.
template <typename MarkWord>
std::vector<THit> CollectHits(const TaaSearchParser& parser, TVsRef& ref, MarkWord markWord)
{
    std::vector<THit> hits;
    std::vector<QString> seen;
    int wordIndex = 0;
    for (const TaaRPNNode* n = parser.RpnList.get(); n; n = n->Next.get()) {
        if (!n->IsWord())
            continue;
        const auto& node = static_cast<const TaaRPNWord&>(*n);
        if (n->Kind() == TRpnKind::Strong) {
            ref.StrongNumbers.push_back(node.Word.toLatin1());
        } else if (n->Kind() == TRpnKind::Morph) {
            ref.MorphCodes.push_back(node.Word);
            ref.IgnoreCase = parser.IgnoreCase;
        } else if (std::find(seen.begin(), seen.end(), node.Word) == seen.end()) {
            seen.push_back(node.Word);
            markWord(node, wordIndex++, hits);
        }
    }
    return hits;
}

void StoreHits(std::vector<THit>& hits, TVsRef& ref)
{
    std::stable_sort(hits.begin(), hits.end(), [](const THit& a, const THit& b) { return a.Start < b.Start; });
    ref.HitStarts.clear();
    ref.HitEnds.clear();
    ref.HitQueryWords.clear();
    for (const THit& h : hits) {
        ref.HitStarts.push_back(h.Start);
        ref.HitEnds.push_back(h.End);
        ref.HitQueryWords.push_back(h.Word);
    }
}

// Marks the words in decoded text under the rule isWordChar; positions count UTF-16 units
// of the text as given.
template <typename IsWordChar>
std::vector<THit> MarkWords(const TaaSearchParser& parser, const QString& text, TVsRef& ref, IsWordChar isWordChar)
{
    const QString subject = parser.IgnoreCase ? Foldings::Fold(text) : text;
    std::vector<THit> hits = CollectHits(parser, ref, [&](const TaaRPNWord& node, int index, std::vector<THit>& out) {
        if (node.HasWildcards) {
            if (node.WildcardRegex)
                MarkWildcardWord(*node.WildcardRegex, subject, index, out);
        } else {
            MarkPlainWord(node.Word, subject, parser.WholeWords, index, out, isWordChar);
        }
    });
    if (parser.IgnoreCase)
        MapToUnfolded(hits, text);
    return hits;
}

} // namespace

void TaaSearchParser::MarkHitsWide(const QString& text, TVsRef& ref) const
{
    std::vector<THit> hits = MarkWords(*this, text, ref, [](QChar c) { return IsLetterOrDigitChar(c); });
    StoreHits(hits, ref);
}

// A code-page verse is marked in its decoded form, folded by the same rule as UTF-16
// text; the ranges are then given in bytes of the code page.
void TaaSearchParser::MarkHits(const QByteArray& text, TVsRef& ref) const
{
    const QString decoded = GlobalUtils::AnsiToWide(text, CodePage);
    const TCodePageLetters& letters = TCodePageLetters::For(CodePage);
    std::vector<THit> hits =
        MarkWords(*this, decoded, ref, [&letters](QChar c) { return letters.IsWordCharOrDigit(c); });
    if (CodePages::MaxCharSize(CodePage) > 1) {
        auto bytes = [&](int units) { return int(GlobalUtils::WideToAnsi(decoded.left(units), CodePage).size()); };
        for (THit& h : hits) {
            h.Start = bytes(h.Start);
            h.End = bytes(h.End);
        }
    }
    StoreHits(hits, ref);
}
