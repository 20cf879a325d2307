/*
 * Adapts a reader to the RvViewAccess interface, so that callers can work with a view without
 * knowing the widget's class. It keeps no state of its own, so each answer is the reader's at the
 * time of the call.
 */
#pragma once
// RvViewAccess over a reader or editor widget.
#include "RvViewAccess.h"

// Enough for the reference kept below; only the source file needs the full class.
class RvReader;

class RvReaderAccess : public RvViewAccess {
public:
    explicit RvReaderAccess(RvReader& reader) : m_reader(reader) {}

    RvDocument& Document() override;
    void Format() override;
    QPoint ClientToDoc(const QPoint& client) override;
    RvItemPos ItemAtDocPoint(const QPoint& doc) override;
    int ItemTop(const RvPart* part, int item) override;
    int ClientHeight() override;
    void ScrollTo(int docY) override;
    bool HasSelection() override;
    QString SelectedText() override;
    bool GetSelection(RvItemPos& anchor, RvItemPos& active) override;
    void SetSelection(const RvItemPos& anchor, const RvItemPos& active) override;
    bool GetCellSelection(RvPart*& part, int& tableItem, RvCellRange& range) override;
    bool SelectCells(RvPart& part, int tableItem, const RvCellRange& range) override;
    RvColor Color() override;
    bool HasBackgroundStyle() override;
    void SetBackground(const QImage& picture, bool tiled) override;

private:
    // Not owned: the reader must outlive this object.
    RvReader& m_reader;
};
