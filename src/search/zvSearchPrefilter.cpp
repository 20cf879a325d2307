#include "zvSearchPrefilter.h"
#include <algorithm>
#include <cstring>
#include "TaaSearchParser.h"

TSearchPrefilter::TWordMatcher::TWordMatcher(const QString& word) : Word(word)
{
    const qsizetype n = Word.size();
    std::fill(std::begin(Skip), std::end(Skip), (unsigned char)std::min<qsizetype>(n, 255));
    for (qsizetype i = 0; i + 1 < n; ++i)
        Skip[Word[i].unicode() & 0xFF] = (unsigned char)std::min<qsizetype>(n - 1 - i, 255);
}

bool TSearchPrefilter::TWordMatcher::In(const QString& text) const
{
    const qsizetype n = Word.size();
    const char16_t* w = reinterpret_cast<const char16_t*>(Word.constData());
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t last = w[n - 1];
    for (qsizetype at = n - 1; at < text.size();) {
        const char16_t c = t[at];
        if (c == last && std::memcmp(t + at - (n - 1), w, size_t(n - 1) * sizeof(char16_t)) == 0)
            return true;
        at += Skip[c & 0xFF];
    }
    return false;
}

TSearchPrefilter::TSearchPrefilter(const TaaSearchParser& parser)
{
    m_root = Needs(parser.Root);
}

// The condition a node's evaluation on a text being true implies about that text; -1
// when it implies nothing that can be looked for. The evaluation looks for a word as a
// substring of the text (whole words and positions are checked after that), an AND needs
// both sides, an OR either, and a proximity operator needs one of its sides in the verse
// itself before it looks at neighbours. Negation, exclusive or, tags and wildcards are
// left to the evaluation.
int TSearchPrefilter::Needs(const TaaRPNNode* node)
{
    if (!node)
        return -1;
    auto add = [this](TNeed need) {
        m_needs.push_back(need);
        return int(m_needs.size()) - 1;
    };
    switch (node->Kind()) {
    case TRpnKind::Word: {
        const auto* word = static_cast<const TaaRPNWord*>(node);
        if (!word->WildcardWord.isEmpty() || word->Word.isEmpty())
            return -1;
        m_words.emplace_back(word->Word);
        return add({TNeed::Word, int(m_words.size()) - 1});
    }
    case TRpnKind::And: {
        const int left = Needs(node->Left);
        const int right = Needs(node->Right);
        if (left < 0 || right < 0)
            return left < 0 ? right : left;
        return add({TNeed::Both, -1, left, right});
    }
    case TRpnKind::Or:
    case TRpnKind::Near:
    case TRpnKind::NearW: {
        const int left = Needs(node->Left);
        const int right = Needs(node->Right);
        if (left < 0 || right < 0)
            return -1;
        return add({TNeed::Either, -1, left, right});
    }
    default:
        return -1;
    }
}

bool TSearchPrefilter::Holds(int need, const QString& subject) const
{
    const TNeed& n = m_needs[size_t(need)];
    switch (n.Kind) {
    case TNeed::Word:
        return m_words[size_t(n.Matcher)].In(subject);
    case TNeed::Both:
        return Holds(n.First, subject) && Holds(n.Second, subject);
    case TNeed::Either:
        return Holds(n.First, subject) || Holds(n.Second, subject);
    }
    return true;
}

bool TSearchPrefilter::MayMatch(const QString& subject) const
{
    return m_root < 0 || Holds(m_root, subject);
}
