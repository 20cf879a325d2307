#pragma once
// Helpers over rich-text documents shared by the Bible view, the study pane and the
// renderers: walking items (table cells included), the word under the mouse, anchors
// (checkpoints) and scrolling to them, cutting a document down to the text between
// two anchors, taking link behaviour off items tagged as no links, and a tiled
// background picture. No state is kept between calls.
//
// What needs a view's geometry goes through RvViewAccess (RvReaderAccess wraps a
// reader or editor), so this unit stays free of widgets.
#include <utility>
#include <vector>
#include <QString>
#include "RvDocument.h"
#include "RvViewAccess.h"

// Visits items first..last (-1 = to the end) of a part: text items, with allItems
// every other non-table item too; a table is not visited but each of its cells is
// walked completely. False when the callback stopped the walk.
bool ForEachItem(RvPart& part, bool allItems, const RvItemVisitor& fn, int last = -1, int first = 0);

// The same walk with a method of an object as the callback.
template <class T>
bool ForEachItemOfObject(RvPart& part, T& object, bool (T::*method)(RvPart&, int), bool allItems,
                         int last = -1, int first = 0)
{
    return ForEachItem(
        part, allItems, [&](RvPart& p, int i) { return (object.*method)(p, i); }, last, first);
}

// True for characters that end a word: neither letters, nor numbers of any kind, nor
// "-", nor characters that search folding drops (combining marks, zero-width joiners).
bool IsWordSeparator(const QString& text, int index);

// The word around a character of a text item, joined across neighbouring text items
// of the same line and the same sub/superscript kind; empty when the item is no text.
QString WordAtItem(const RvStyleSheet& sheet, RvPart& part, int item, int charIndex);
// The word at a document point; empty when no text item lies under it.
QString WordAtPoint(RvViewAccess& view, const QPoint& docPoint);
// The selected text, or else the word at a point in client coordinates.
QString GetWordOrSelectionAt(RvViewAccess& view, int x, int y);

// Every checkpoint in document order, table cells included (a part's closing
// checkpoint counts as item ItemCount()): its name with the item index, and its
// "subject" entry with the part.
void CollectAnchors(RvPart& part, std::vector<std::pair<QString, int>>& names,
                    std::vector<std::pair<QString, RvPart*>>& subjects);
// The text after "subject=" up to the next "," (UTF-8); empty without it.
QString GetAnchorSubject(const QByteArray& checkpointTag);

// Scrolls to the checkpoint of that name, else to one whose subject is that text;
// with centre the checkpoint comes to the middle of the view. False when none.
bool JumpToAnchor(RvViewAccess& view, const QString& anchor, bool centre);

// The end anchor that matches the next checkpoint, whatever its name.
inline constexpr char AnchorNext[] = "_NEXT_";
// Keeps only the document from the start anchor up to (not including) the end anchor
// and lays it out again. False, with the document unchanged, when an anchor is
// missing or the two lie in different parts.
bool TrimToAnchorRange(RvViewAccess& view, const QString& startAnchor, const QString& endAnchor);

// Items of a link style whose tag holds "_NOLINK_" move to a copy of their style that
// is no link; other items of the style stay links.
void UnlinkNoLinkItems(RvDocument& doc);

// Loads a picture file as the view's background, drawn over the view's colour; tiled
// unless the view has a background style. Nothing happens for an empty name, a
// missing file or a folder; a file that is no picture raises EZvError.
void SetBackgroundPicture(RvViewAccess& view, const QString& fileName);
