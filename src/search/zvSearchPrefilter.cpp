#include "zvSearchPrefilter.h"
#include "SearchWordMatch.h"
#include "TaaSearchParser.h"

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
        m_words.push_back(word->Word);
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
        // Verse texts are short: the vectorised search for the word's first character
        // that the word finder uses beats skipping along them.
        return IndexOfUnits(subject, m_words[size_t(n.Matcher)]) >= 0;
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
