#pragma once
// What the document helpers of the rendering layer need of a view beyond its document:
// hit testing, selection and caret, scrolling, the background picture. The header is
// widget-free so that those helpers stay widget-free; RvReaderAccess gives this for an
// RvReader or RvEditor.
//
// Item offsets are those of the reader: 0-based characters inside text items; 0 before
// and 1 after any other item.
#include <QImage>
#include <QPoint>
#include <QString>
#include "RvDocument.h"

struct RvItemPos {
    RvPart* part = nullptr;
    int item = -1;
    int offset = 0;
    bool Valid() const { return part && item >= 0; }
};

// A rectangular range of selected table cells.
struct RvCellRange {
    int firstRow = 0, rowCount = 0, firstCol = 0, colCount = 0;
};

class RvViewAccess {
public:
    virtual ~RvViewAccess() = default;

    virtual RvDocument& Document() = 0;
    // Lays the (changed) document out again.
    virtual void Format() = 0;

    virtual QPoint ClientToDoc(const QPoint& client) = 0;
    // The item under a document point, on its own box only; invalid when none.
    virtual RvItemPos ItemAtDocPoint(const QPoint& doc) = 0;
    // Document y of the top of an item's line (item == count: a part's end
    // checkpoint); -1 when it is not laid out.
    virtual int ItemTop(const RvPart* part, int item) = 0;
    virtual int ClientHeight() = 0;
    virtual void ScrollTo(int docY) = 0;

    virtual bool HasSelection() = 0;
    virtual QString SelectedText() = 0;
    // The selection as made (the anchor may lie after the active end); false without
    // a selection, the ends then both being the caret.
    virtual bool GetSelection(RvItemPos& anchor, RvItemPos& active) = 0;
    virtual void SetSelection(const RvItemPos& anchor, const RvItemPos& active) = 0;
    // A selection of whole table cells: the part and index of the table item.
    virtual bool GetCellSelection(RvPart*& part, int& tableItem, RvCellRange& range) = 0;
    virtual bool SelectCells(RvPart& part, int tableItem, const RvCellRange& range) = 0;

    // The view's colour (RvColorNone when it has none).
    virtual RvColor Color() = 0;
    virtual bool HasBackgroundStyle() = 0;
    // Sets the background picture; `tiled` also makes the background style tiled.
    virtual void SetBackground(const QImage& picture, bool tiled) = 0;
};
