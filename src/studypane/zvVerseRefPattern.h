#pragma once
// The shape of a verse reference at the end of a piece of text, and the clean-up of the
// characters people (and word processors) put into references. The study pane's editors
// link references typed before the caret with them; the clipboard verse viewer finds
// references in copied text with them. Both work on UTF-16 text with QRegularExpression.
#include <QString>

namespace VerseRefs {

// A regular expression (for QRegularExpression with Unicode properties) that matches a
// reference ending the text: optional blanks, not after a letter, then a named group
// "vref" of an optional book number (i..iii, I..III, 1..5; with greek also α β γ Α Β Γ),
// at most one blank, apostrophe or full stop and one more blank, a book word of 1..20
// letters and marks (or 1..10 CJK ideographs or Hangul syllables), an optional full
// stop, up to five blanks, and a chapter-verse part that starts with a digit and runs over
// digits, blanks and , - ; : . / a b c f up to the end of the text.
// With a context book (above 0) the book word may be left out, so "3:16" alone matches.
QString BuildVerseRefPattern(int contextBook, bool greek);

// The text with look-alike characters replaced one for one, so the length never changes:
// the Greek tonos, "<" and curly single quotes become "'", soft hyphen, en and em dash
// "-", no-break space a blank, the full-width colon ":".
QString NormalizeRefText(const QString& text);

} // namespace VerseRefs

using VerseRefs::BuildVerseRefPattern;
using VerseRefs::NormalizeRefText;
