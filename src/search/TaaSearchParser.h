#pragma once
// The search expression parser's class methods that other subsystems use on their own:
// matching morphology patterns against the morphology tags of module markup.
#include <vector>
#include <QString>

class TaaSearchParser {
public:
    // True when the morphology pattern (without "m/") matches one of the "<WT...>" tags of
    // the text. A part before "@" or "%" is a lemma filter, a glob that the tag's "l"
    // attribute must match (both folded when foldLemma is set); the rest is matched against
    // the tag's code, as a glob ("*", "?") over the whole code, or, when it holds "[", as a
    // regular expression found anywhere in the code. caseSensitive is accepted for callers
    // that pass their search options through; matching of codes is always case-sensitive.
    static bool MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                                bool caseSensitive = false);

    // The matcher behind MorphTagMatches. With wantPositions the 1-based position of the
    // matching tag's "<" goes to positions (glob patterns only).
    static bool MatchMorph(const QString& text, const QString& pattern, bool wantPositions,
                           std::vector<int>& positions, bool ignoreCase);
};
