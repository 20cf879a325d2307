// Evaluation of a parsed query against one verse. Each text is folded once when it comes
// in (the verse, a neighbour verse, a proximity window) and every word is looked for in
// that folded form; the tagged text of a verse is fetched at most once per evaluation,
// however many Strong's and morphology terms ask for it.
#include <algorithm>
#include "SearchWordMatch.h"
#include "TaaSearchParser.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvSearchTags.h"

namespace {

const QString MissingNearCallback =
    QStringLiteral("TaaSearchParser: missing callback function to evaluate NEAR operatand");

// False only when node cannot match any single Strong's tag of the tagged text: a Strong's
// number whose tag the text lacks, or an AND or OR of such terms. Any other term may match
// a tag text in ways a look at the whole verse does not tell, and is answered true.
bool MayMatchATagOf(const TaaRPNNode* node, const QString& tagged)
{
    if (!node)
        return false;
    switch (node->Kind()) {
    case TRpnKind::Strong:
        return HasStrongTag(tagged, static_cast<const TaaRPNTag_Strong*>(node)->Tag);
    case TRpnKind::And:
        return MayMatchATagOf(node->Left, tagged) && MayMatchATagOf(node->Right, tagged);
    case TRpnKind::Or:
        return MayMatchATagOf(node->Left, tagged) || MayMatchATagOf(node->Right, tagged);
    default:
        return true;
    }
}

// The same look in the stored bytes of a verse, before they are decoded. A Strong's tag is
// ASCII, and ASCII stands as the same bytes in UTF-8 and in every code page a module may
// use, so stored bytes without the tag decode to a text without it. A tag that is not
// ASCII is answered true (no byte look can rule it out).
bool MayMatchATagOf(const TaaRPNNode* node, const QByteArray& stored)
{
    if (!node)
        return false;
    switch (node->Kind()) {
    case TRpnKind::Strong: {
        const QString& tag = static_cast<const TaaRPNTag_Strong*>(node)->Tag;
        for (QChar c : tag)
            if (c.unicode() > 0x7F)
                return true;
        return stored.contains(tag.toLatin1());
    }
    case TRpnKind::And:
        return MayMatchATagOf(node->Left, stored) && MayMatchATagOf(node->Right, stored);
    case TRpnKind::Or:
        return MayMatchATagOf(node->Left, stored) || MayMatchATagOf(node->Right, stored);
    default:
        return true;
    }
}

// A text as the evaluator sees it: as given (for tags, which are never folded) and as
// searched (folded when ignoring case).
struct TText {
    QString Raw;
    QString Folded;
};

// The texts of neighbour verses one word-proximity operator has fetched so far in one
// direction.
struct TNeighbours {
    std::vector<TText> Texts;
    bool Ended = false;
};

} // namespace

class TaaSearchParser::TEvaluator {
public:
    TEvaluator(const TaaSearchParser& parser, bool ansi)
        : P(parser), Ansi(ansi), Letters(ansi ? &TCodePageLetters::For(parser.CodePage) : nullptr)
    {
    }

    TText Prepare(QString raw, const QString& folded) const
    {
        TText t;
        t.Folded = P.IgnoreCase ? folded : raw;
        t.Raw = std::move(raw);
        return t;
    }

    TText Prepare(QString raw) const
    {
        TText t;
        t.Folded = P.IgnoreCase ? Foldings::Fold(raw) : raw;
        t.Raw = std::move(raw);
        return t;
    }

    QString Decode(const QByteArray& text) const { return GlobalUtils::AnsiToWide(text, P.CodePage); }

    bool Eval(const TaaRPNNode* node, const TText& text, TNearWData& state, int& to, int& from, int verse);

private:
    bool HasCallback() const { return Ansi ? bool(P.OnVerseText) : bool(P.OnVerseWideText); }
    bool Fetch(int verse, int offset, bool tagged, QString& text);
    QString TaggedText(const TText& text, int verse);
    QString FetchedTaggedText(int verse);
    bool HasTaggedText(int verse) const;

    bool EvalWord(const TaaRPNWord& node, const TText& text, TNearWData& state);
    bool EvalXlat(const TaaRPNNode& node, TNearWData& state, int& to, int& from, int verse);
    bool EvalNear(const TaaRPNNode& node, const TText& text, TNearWData& state, int& to, int& from, int verse);
    bool EvalNearW(const TaaRPNNode& node, const TText& text, TNearWData& state, int& to, int& from, int verse);
    bool PartnerNear(const TaaRPNNode& partner, const TText& text, int anchor, int distance,
                     TNeighbours& before, TNeighbours& after, int& to, int& from, int verse);
    void Extend(TNeighbours& side, size_t& used, int& words, int distance, int verse, int step);
    int WordStarts(const QString& text, int from, int to) const;

    const TaaSearchParser& P;
    bool Ansi;
    const TCodePageLetters* Letters;
    std::vector<std::pair<int, QString>> m_tagged;  // tagged texts fetched, by verse index
    std::vector<int> m_scratch;
};

bool TaaSearchParser::TEvaluator::Fetch(int verse, int offset, bool tagged, QString& text)
{
    bool outOfRange = false;
    text.clear();
    if (Ansi) {
        if (!P.OnVerseText)
            return false;
        QByteArray bytes;
        P.OnVerseText(verse, offset, bytes, outOfRange, tagged);
        text = Decode(bytes);
    } else {
        if (!P.OnVerseWideText)
            return false;
        P.OnVerseWideText(verse, offset, text, outOfRange, tagged);
    }
    return !outOfRange;
}

bool TaaSearchParser::TEvaluator::HasTaggedText(int verse) const
{
    for (const auto& entry : m_tagged)
        if (entry.first == verse)
            return true;
    return false;
}

QString TaaSearchParser::TEvaluator::FetchedTaggedText(int verse)
{
    for (const auto& [index, text] : m_tagged)
        if (index == verse)
            return text;
    QString text;
    Fetch(verse, 0, true, text);
    m_tagged.emplace_back(verse, std::move(text));
    return m_tagged.back().second;
}

// A text that begins with a tag is tagged already (a Strong's tag that "translated as"
// pairs with words); any other is the plain text of the verse, whose tags are fetched.
QString TaaSearchParser::TEvaluator::TaggedText(const TText& text, int verse)
{
    return text.Raw.startsWith(u'<') ? text.Raw : FetchedTaggedText(verse);
}

int TaaSearchParser::TEvaluator::WordStarts(const QString& text, int from, int to) const
{
    return Letters ? WordStartCount(text, from, to, *Letters) : WordStartCountUtf16(text, from, to);
}

bool TaaSearchParser::TEvaluator::Eval(const TaaRPNNode* node, const TText& text, TNearWData& state, int& to,
                                       int& from, int verse)
{
    if (!node)
        return false;
    switch (node->Kind()) {
    case TRpnKind::Strong: {
        return HasStrongTag(TaggedText(text, verse), static_cast<const TaaRPNTag_Strong*>(node)->Tag);
    }
    case TRpnKind::Morph:
        // A tag's position lies in the tagged text, not in the plain text that word
        // proximity counts in, so it never becomes a word position.
        return MatchMorph(TaggedText(text, verse), static_cast<const TaaRPNWord*>(node)->Word, state.Depth > 0,
                          m_scratch, P.IgnoreCase);
    case TRpnKind::Word:
        return EvalWord(*static_cast<const TaaRPNWord*>(node), text, state);
    case TRpnKind::And:
        return Eval(node->Left, text, state, to, from, verse) && Eval(node->Right, text, state, to, from, verse);
    case TRpnKind::Or:
        return Eval(node->Left, text, state, to, from, verse) || Eval(node->Right, text, state, to, from, verse);
    case TRpnKind::Xor: {
        const bool left = Eval(node->Left, text, state, to, from, verse);
        const bool right = Eval(node->Right, text, state, to, from, verse);
        return left != right;
    }
    case TRpnKind::Not:
        return !Eval(node->Right, text, state, to, from, verse);
    case TRpnKind::Xlat:
        return EvalXlat(*node, state, to, from, verse);
    case TRpnKind::Near:
        return EvalNear(*node, text, state, to, from, verse);
    case TRpnKind::NearW:
        return EvalNearW(*node, text, state, to, from, verse);
    }
    return false;
}

bool TaaSearchParser::TEvaluator::EvalWord(const TaaRPNWord& node, const TText& text, TNearWData& state)
{
    const bool want = state.Depth > 0;
    if (!FindPreparedWord(node.Word, text.Folded, node.WildcardRegex.get(), node.WildcardWord, want, m_scratch,
                          P.WholeWords, Letters))
        return false;
    if (want)
        state.Positions.swap(m_scratch);
    return true;
}

bool TaaSearchParser::TEvaluator::EvalXlat(const TaaRPNNode& node, TNearWData& state, int& to, int& from,
                                           int verse)
{
    const TaaRPNNode* right = node.Right;
    if (!right || (right->IsTag() && right->Kind() != TRpnKind::Morph))
        return false;
    const bool rightIsMorph = right->Kind() == TRpnKind::Morph;
    // Most verses lack the number asked for; their stored bytes tell so without decoding.
    if (P.OnVerseText && !HasTaggedText(verse)) {
        QByteArray stored;
        bool outOfRange = false;
        P.OnVerseText(verse, 0, stored, outOfRange, true);
        if (!outOfRange && !MayMatchATagOf(node.Left, stored))
            return false;
    }
    const QString tagged = FetchedTaggedText(verse);
    // Pairing words with tags is dear and most verses lack the number asked for: the
    // number is looked for in the whole verse first.
    if (!MayMatchATagOf(node.Left, tagged))
        return false;
    const std::vector<TWordTagPair> pairs = PairWordsWithTags(tagged);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!Eval(node.Left, Prepare(pairs[i].Tag), state, to, from, verse))
            continue;
        const QString compared = rightIsMorph ? MorphTagOfStrongTag(tagged, int(i)) : pairs[i].Words;
        if (Eval(right, Prepare(compared), state, to, from, verse))
            return true;
    }
    return false;
}

bool TaaSearchParser::TEvaluator::EvalNear(const TaaRPNNode& node, const TText& text, TNearWData& state, int& to,
                                           int& from, int verse)
{
    const bool left = Eval(node.Left, text, state, to, from, verse);
    const bool right = Eval(node.Right, text, state, to, from, verse);
    if (!left && !right)
        return false;
    if (!HasCallback())
        throw BooleanSearchParseException(MissingNearCallback);
    const int distance = ProximityDistance(node);
    int lowest = 0, highest = 0;
    bool found = false;
    QString raw;
    for (int k = -distance; k <= distance; ++k) {
        // A verse that does not exist takes no part: it is not an empty text that a
        // negated operand would match.
        if (!Fetch(verse, k, false, raw))
            continue;
        const TText near = Prepare(raw);
        int subTo = 0, subFrom = 0;
        bool paired = left && Eval(node.Right, near, state, subTo, subFrom, verse + k);
        if (!paired && right) {
            subTo = subFrom = 0;
            paired = Eval(node.Left, near, state, subTo, subFrom, verse + k);
        }
        if (!paired)
            continue;
        found = true;
        from = std::min(from, k + subFrom);
        to = std::max(to, k + subTo);
        lowest = std::min(lowest, from);
        highest = std::max(highest, to);
    }
    from = lowest;
    to = highest;
    return found;
}

// Fetches neighbour verses in one direction (step -1 or +1) until the words counted reach
// the distance or there is no further verse; used counts the texts taken so far.
void TaaSearchParser::TEvaluator::Extend(TNeighbours& side, size_t& used, int& words, int distance, int verse,
                                         int step)
{
    while (words < distance) {
        if (used == side.Texts.size()) {
            QString raw;
            if (side.Ended || !Fetch(verse, step * int(used + 1), false, raw)) {
                side.Ended = true;
                return;
            }
            side.Texts.push_back(Prepare(std::move(raw)));
        }
        const QString& t = side.Texts[used].Folded;
        words += WordStarts(t, 1, int(t.size()));
        ++used;
    }
}

bool TaaSearchParser::TEvaluator::EvalNearW(const TaaRPNNode& node, const TText& text, TNearWData& state,
                                            int& to, int& from, int verse)
{
    ++state.Depth;
    state.Positions.clear();
    const TaaRPNNode* partner = node.Right;
    bool anchored = Eval(node.Left, text, state, to, from, verse);
    if (!anchored) {
        state.Positions.clear();
        anchored = Eval(node.Right, text, state, to, from, verse);
        partner = node.Left;
    }
    --state.Depth;
    if (!anchored || !partner)
        return false;
    const std::vector<int> anchors = state.Positions;
    const int distance = ProximityDistance(node);
    TNeighbours before, after;
    for (const int p : anchors)
        if (PartnerNear(*partner, text, p, distance, before, after, to, from, verse))
            return true;
    return false;
}

// Whether the partner occurs within distance words of the anchor occurrence at position
// anchor of the verse, looking into as many neighbour verses as that many words reach.
bool TaaSearchParser::TEvaluator::PartnerNear(const TaaRPNNode& partner, const TText& text, int anchor,
                                              int distance, TNeighbours& before, TNeighbours& after, int& to,
                                              int& from, int verse)
{
    const QString& own = text.Folded;
    int wordsBefore = WordStarts(own, 1, anchor);
    int wordsAfter = WordStarts(own, anchor, int(own.size()));
    size_t nBefore = 0, nAfter = 0;
    Extend(before, nBefore, wordsBefore, distance, verse, -1);
    Extend(after, nAfter, wordsAfter, distance, verse, +1);

    // The window: earlier verses in verse order, the verse, later verses, one blank apart.
    TText window;
    std::vector<std::pair<int, int>> starts;  // 1-based start in the window, verse offset
    auto add = [&](const TText& piece, int offset) {
        if (!starts.empty()) {
            window.Raw += u' ';
            window.Folded += u' ';
        }
        starts.emplace_back(int(window.Folded.size()) + 1, offset);
        window.Raw += piece.Raw;
        window.Folded += piece.Folded;
    };
    for (size_t i = nBefore; i-- > 0;)
        add(before.Texts[i], -int(i + 1));
    add(text, 0);
    const int verseStart = starts.back().first;
    for (size_t i = 0; i < nAfter; ++i)
        add(after.Texts[i], int(i + 1));

    TNearWData partnerState;
    partnerState.Depth = 1;
    int subTo = 0, subFrom = 0;
    if (!Eval(&partner, window, partnerState, subTo, subFrom, verse))
        return false;
    const int anchorInWindow = verseStart + anchor - 1;
    for (const int q : partnerState.Positions) {
        if (WordStarts(window.Folded, anchorInWindow, q) > distance)
            continue;
        int offset = 0;
        for (const auto& [start, off] : starts)
            if (start <= q)
                offset = off;
        if (q >= verseStart)
            to += offset;
        else
            from += offset;
        return true;
    }
    return false;
}

bool TaaSearchParser::Evaluate(const QByteArray& text, const TaaRPNNode* node, TNearWData& state, int& toOffset,
                               int& fromOffset, int verseIndex) const
{
    TEvaluator evaluator(*this, true);
    return evaluator.Eval(node, evaluator.Prepare(evaluator.Decode(text)), state, toOffset, fromOffset, verseIndex);
}

bool TaaSearchParser::EvaluateWide(const QString& text, const TaaRPNNode* node, TNearWData& state, int& toOffset,
                                   int& fromOffset, int verseIndex) const
{
    TEvaluator evaluator(*this, false);
    return evaluator.Eval(node, evaluator.Prepare(text), state, toOffset, fromOffset, verseIndex);
}

bool TaaSearchParser::EvaluatePrepared(const QString& text, const QString& folded, bool codePageText,
                                       const TaaRPNNode* node, TNearWData& state, int& toOffset, int& fromOffset,
                                       int verseIndex) const
{
    TEvaluator evaluator(*this, codePageText);
    return evaluator.Eval(node, evaluator.Prepare(text, folded), state, toOffset, fromOffset, verseIndex);
}
