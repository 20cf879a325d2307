#pragma once
// Marking search hits in a rich-text document that is already shown: every occurrence of
// a search word becomes a text item of its own whose tag carries "_MARKSEARCH_", which the
// readers' draw hooks paint, the study pane's hit navigation steps through and the pane
// removes before it saves. Tables are searched cell by cell, nested ones too. Unicode items
// are searched folded (lower case, no diacritics) through the program's fold map, items in
// a code page through that code page's fold table.
//
// The caller lays the view out again afterwards (RvReader::Format).
#include <QByteArray>
#include <QString>

class RvDocument;
class RvPart;
class RvReader;
class RvStyleSheet;

namespace MarkSearch {
// The mark a hit's tag carries, alone or after "|".
inline constexpr char Mark[] = "_MARKSEARCH_";
// The characters that end a word in the readers (whole-word marking).
extern const QString WordDelimiters;
}

// Marks every occurrence of the word in the part (none: the whole document) and returns
// how many were marked. With fold the word is folded first and the text compared folded;
// with wholeWords only occurrences bounded by word delimiters (or the item's ends) count.
int MarkSearchMatches(const QString& word, bool fold, bool wholeWords, RvDocument& document,
                      RvPart* part = nullptr);
int MarkSearchMatches(const QString& word, bool fold, bool wholeWords, RvReader& editor, RvPart* part = nullptr);

// The tag of a marked item: the tag, "|" and the mark; the mark alone for an empty tag;
// the tag unchanged in a document whose tags are not texts.
QByteArray MakeSearchMarkTag(const QByteArray& tag, bool tagsAreTexts = true);

// 1-based position of the last occurrence of word in text that passes the whole-word
// test, 0 when none. With foldText the text is folded through the code page's table
// first (the word is taken as given: the caller folds it). With no delimiters every
// occurrence passes; otherwise it must start the text or follow a delimiter byte, and end
// the text or be followed by one.
int FindWordInAnsiText(const QByteArray& word, const QByteArray& text, bool foldText, const QByteArray& delimiters,
                       int codePage = 1252);
// 1-based position of the last occurrence the search's word finder reports (in the folded
// text when folding), 0 when none.
int FindWordInWideText(const QString& word, const QString& text, bool fold, bool wholeWord);

// What MarkWordInData needs of one marking run.
struct TMarkSearchContext {
    QString Word;            // folded when Fold
    QByteArray AnsiWord;     // the word in the document's code page
    bool Fold = false;
    bool WholeWords = false;
    QByteArray AnsiDelimiters;
    int CodePage = 1252;
    bool TagsAreTexts = true;
};
// Marks the occurrences in the part's items, from the last to the first; returns the count.
int MarkWordInData(RvPart& part, const TMarkSearchContext& context, const RvStyleSheet& style);
