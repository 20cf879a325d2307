#pragma once
// Reading tagged verse text for Strong's number terms and the "translated as" operator:
// whether a text holds a number's tag, which words each Strong's tag translates, and
// which morphology tag belongs to a Strong's tag.
#include <vector>
#include <QString>

struct TWordTagPair {
    QString Words;  // the translated words, trimmed
    QString Tag;    // the Strong's tag, "<WG26>"
};

// True for a tag text (from "<") that begins "<WG" or "<WH".
bool IsStrongTag(const QString& text, qsizetype at = 0);

// Whether text holds the Strong's tag tag ("<WG26>", its number without leading zeros):
// a plain substring test, run on every verse of a Bible.
bool HasStrongTag(const QString& text, const QString& tag);

// Titles, footnotes and NB blocks are dropped and every tag but Strong's tags removed;
// then each Strong's tag is paired with the words right before it, or, when there are
// none (a word with two numbers), with the words of the pair before.
std::vector<TWordTagPair> PairWordsWithTags(const QString& tagged);

// The morphology tag ("<WT...>") that belongs to the n-th (0-based) Strong's tag of the
// full tagged text; empty when there is none.
QString MorphTagOfStrongTag(const QString& tagged, int n);

// Within the run of tags and blanks right before the tag at [start, end), else right after
// it, the first tag that begins with "<WT"; empty when there is none.
QString FindAdjacentMorphTag(const QString& tagged, qsizetype start, qsizetype end);
