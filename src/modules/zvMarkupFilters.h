#pragma once
// Plain views of module markup that the Bible volume itself needs: verse text without
// tags (the letter set), titles and notes hidden while highlight runs are written (so
// that positions count verse text only), and telling HTML from module markup (about
// texts). The renderers use the same filters; they live here because the volume,
// below the renderers, needs them first.
#include <vector>
#include <QByteArray>
#include <QByteArrayList>

namespace Filters {

// Removes all tags, drops the content of titles, notes and NB blocks, and puts one
// blank where a paragraph or line mark (CI, CL, CM) or a title stood unless a blank
// is next to it already. The 1-based positions of the blanks it inserted go to
// positions when given.
void ToPlainText(QByteArray& text, std::vector<int>* positions = nullptr);
// True when a tag's name (its first run of letters, digits, "-", ".", "/", "_") is an
// HTML tag name.
bool HasHtmlTags(const QByteArray& text);
// Replaces every title, footnote and NB block by a tag of the same length and keeps
// their contents, in order, in list; RestoreTitlesAndNotes puts them back.
void HideTitlesAndNotes(QByteArray& text, QByteArrayList& list);
void RestoreTitlesAndNotes(QByteArray& text, const QByteArrayList& list);
// Removes every "<" ... ">" sequence; an unclosed "<" drops the rest.
void RemoveTags(QByteArray& text);

// The name of a tag text: its first run of name characters.
QByteArray TagName(const QByteArray& tagText);

} // namespace Filters
