#pragma once
// Linear character positions: a document flattened, table cells included, into one
// sequence of UTF-16 characters, so that features can address text by a plain
// position (reference detection in notes, keeping a selection over a reload, search
// marks, text ranges) instead of by part, item and offset.
//
// The linear text, item by item: an item that starts a line or paragraph brings one
// line break (CR) before it, except the document's very first item; a text item its
// characters; a table, after its own break, each existing cell (one break, then the
// cell's items) and one more break after the last cell; any other item one character,
// a tab for a tab item and a blank otherwise.
//
// Item offsets are the reader's: 0-based characters inside text items, 0 before and 1
// after other items. The editor counts characters for every text item, so no code
// page conversion of offsets is needed.
#include <cstdint>
#include <QString>
#include "RvDocument.h"
#include "RvViewAccess.h"

struct TLinearSelection {
    int32_t Start = 0;
    int32_t Length = 0;
    bool IsCellSelection = false;
    // The selected cells of the table at Start, as the table reports them.
    int32_t FirstRow = 0, RowCount = 0, FirstCol = 0, ColCount = 0;
};

// The item's length in the linear text, its own leading line break included.
int ItemLength(const RvPart& part, int item);
int PartLength(const RvPart& part);

// Adds to `pos` the linear position of an item offset of `target`, counted from the
// start of `searched` with the first item's line break (callers subtract it); true
// when the target part lies in `searched`.
bool ItemToLinearPos(const RvPart& searched, const RvPart* target, int& pos, int offset, int item);
// The part, item and offset of a linear position (table cells searched too); `pos` is
// used up on the way. False when the position lies beyond the part.
bool LinearPosToItem(RvPart& part, int& pos, int& offset, int& item, RvPart*& foundPart);

// Characters [start, start + length) of the linear text; length 0 gives nothing, a
// length below 0 everything to the end.
QString GetLinearText(RvPart& part, int start, int length);
QString GetLinearText(RvViewAccess& view, int start, int length);
int GetLinearTextLength(const RvPart& part);
int GetLinearTextLength(RvViewAccess& view);

// The caret as a linear position; 0 when there is none.
int GetLinearCaret(RvViewAccess& view);
// Puts the caret there; no effect for a position outside the document.
void SetLinearCaret(RvViewAccess& view, int position);
// The selection as made: length negative when it was made backwards; 0, 0 without.
void GetLinearSelection(RvViewAccess& view, int& start, int& length);
// Selects the range when both ends lie in one document part.
void SetLinearSelection(RvViewAccess& view, int start, int length);
// Keep a selection over a reload; a cell selection is kept as the table's position
// and the cell range.
void SaveLinearSelection(RvViewAccess& view, TLinearSelection& selection);
void RestoreLinearSelection(RvViewAccess& view, const TLinearSelection& selection);
