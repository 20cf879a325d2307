#pragma once
// The texts of the study pane's lookups: the word taken from the reader or a topic's
// subject, the captions that quote it (cut so that a long selection keeps the menu
// narrow), the items of the Lookup submenu, and the verse a commentary entry opens.
#include <QString>
#include "zvConst.h"

namespace BookViewLookup {

// The longest lookup word; a longer selection is cut.
inline constexpr int MaxLookupWord = 200;

// At most MaxLookupWord characters, line breaks as blanks, trimmed.
QString CleanLookupWord(const QString& text);
// A caption of 64 characters or more keeps its first 60 and the ending.
QString CutCaption(const QString& caption, const QString& ending);
// The caption of a key that quotes the word, cut with `..."` when long.
QString QuotedCaption(const QByteArray& key, const QString& word);
// "ABBR (subject)", "&" doubled so that it shows; cut to 99 characters and "..." when
// longer than 100.
QString LookupItemCaption(const QString& abbrev, const QString& subject);
// The verse index of the first verse of the range, verse 0 read as verse 1 and chapter 0
// as chapter 1; 0 when the range names no book.
int EntryVerseIndex(const TBCVR& range);

} // namespace BookViewLookup
