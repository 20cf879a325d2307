#pragma once
// A quick look that rules out most verses before a query is evaluated on them. Most
// verses lack the words a query asks for, and evaluating the whole query on each costs
// far more than looking for one word (the finder's vectorised search for its first
// character, then a compare). The look only answers "cannot match" where the
// evaluation would surely say no; every other verse is evaluated as before, so the
// hits are the same.
#include <memory>
#include <vector>
#include <QString>

class TaaSearchParser;
class TaaRPNNode;

class TSearchPrefilter {
public:
    // What the query's root needs of the verse it is evaluated on.
    explicit TSearchPrefilter(const TaaSearchParser& parser);

    // False only when the parser's evaluation of subject (the verse's text as the
    // evaluation searches it: folded when the parser ignores case) is false.
    bool MayMatch(const QString& subject) const;

    // Whether the look can rule anything out (a query of tags or of wildcards alone
    // needs no particular word).
    bool RulesOut() const { return m_root >= 0; }

private:
    // A condition on the text: one word occurs in it, or both / either of two conditions.
    struct TNeed {
        enum TKind : uint8_t { Word, Both, Either } Kind;
        int Matcher = -1;     // Word: which of the word matchers
        int First = -1, Second = -1;  // Both, Either: the conditions
    };
    int Needs(const TaaRPNNode* node);
    bool Holds(int need, const QString& subject) const;

    std::vector<TNeed> m_needs;
    std::vector<QString> m_words;  // the words looked for
    int m_root = -1;  // -1: nothing is needed
};
