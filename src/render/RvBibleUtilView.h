#pragma once
// Small operations on rich-text documents and views that panes and dialogs share:
// filling a view with text, RTF or HTML, finding and scrolling to tagged checkpoints
// (also inside table cells), reading and applying table column widths, private style
// copies for items, fitting pictures to the window and trimming empty trailing lines.
//
// The view operations work through TRvView, a small widget-free interface; the widget
// layer wraps its reader with TRvViewOf<Reader>.
#include <QByteArray>
#include <QImage>
#include <QString>
#include "RvDocument.h"
#include "RvRtfReader.h"

class TModule;

// What the utilities need of a rich-text view.
class TRvView {
public:
    virtual ~TRvView() = default;
    virtual RvDocument& Document() = 0;
    virtual void Format() = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int VScrollBarWidth() const = 0;
    // Scrolls the item's line to the top; false when it is not laid out.
    virtual bool ScrollToItem(const RvPart* part, int itemNo) = 0;
    virtual QImage BackgroundPicture() const = 0;
    virtual void SetBackgroundPicture(const QImage& image) = 0;
    virtual RvReadHyperlinkHook& HyperlinkReader() = 0;
};

// Adapts a reader widget (RvReader, RvEditor) without this library knowing widgets; the
// code that instantiates it includes the widget's header.
template <class Reader>
class TRvViewOf : public TRvView {
public:
    explicit TRvViewOf(Reader& reader) : m_r(reader) {}
    RvDocument& Document() override { return m_r.Document(); }
    void Format() override { m_r.Format(); }
    int ClientWidth() const override { return m_r.viewport()->width(); }
    int ClientHeight() const override { return m_r.viewport()->height(); }
    int VScrollBarWidth() const override { return m_r.verticalScrollBar()->sizeHint().width(); }
    bool ScrollToItem(const RvPart* part, int itemNo) override { return m_r.ScrollToItem(part, itemNo); }
    QImage BackgroundPicture() const override { return m_r.BackgroundPicture(); }
    void SetBackgroundPicture(const QImage& image) override
    {
        m_r.SetBackgroundPicture(image, m_r.BackgroundStyle());
    }
    RvReadHyperlinkHook& HyperlinkReader() override { return m_r.OnReadHyperlink; }

private:
    Reader& m_r;
};

// A checkpoint found in a document: the part, and the item it stands before (the part's
// item count for the part's end checkpoint).
struct TCheckpointRef {
    RvPart* Part = nullptr;
    int ItemNo = -1;
    const RvCheckpoint* Checkpoint = nullptr;
    explicit operator bool() const { return Checkpoint != nullptr; }
};

namespace RvBibleUtil {

// True when the document has no items, or one text item with no text.
bool IsEditorEmpty(const RvDocument& editor);
// The first checkpoint of the part (table cells searched row by row, recursively) whose
// tag equals the tag; on success `part` becomes the part holding it.
TCheckpointRef FindCheckpointByTag(const QByteArray& tag, RvPart*& part);
// Appends RTF to the document; true when it loaded.
bool LoadRtf(RvDocument& editor, const QByteArray& rtf, const RvReadHyperlinkHook& hyperlinks = {});
// Clears the view, shows the text as one paragraph (text style 0, paragraph style 0).
void ShowText(TRvView& view, const QString& text);
// Clears the view and shows the RTF; answers whether it loaded.
bool ShowRtf(TRvView& view, const QByteArray& rtf);
// Appends UTF-8 HTML; keeps the view's background picture; a view without a hyperlink
// reader gets the data module's.
void AddHtml(TRvView& view, const QByteArray& html);
// The first row in which every column has its own cell; -1 when none.
int FindFullRow(const RvTable& table);
// Best widths of the cells of the first full row, joined by "|"; out unchanged when the
// item is no table with such a row.
void GetTableColumnWidths(const RvDocument& editor, int itemNo, QString& out);
// Applies widths read back from GetTableColumnWidths; a value of 0 keeps the cell's
// width; fewer values than columns change nothing. EConvertError for a value that is no
// whole number.
void SetTableColumnWidths(RvDocument& editor, int itemNo, const QString& widths);
// Gives the items first..last (last below first: to the end) private copies of the
// text styles below textLimit and the paragraph styles below paraLimit.
void CloneItemStyles(RvDocument& editor, RvPart& part, int first, int paraLimit, int textLimit, int last = -1);
// Scrolls the view so that the checkpoint is at the top; false when it is not found or
// not laid out yet.
bool ScrollToCheckpoint(TRvView& view, const RvCheckpoint* checkpoint);
// Fits pictures standing alone on a line to the window; mode 0 natural size, 1 the
// window, 2 its width, 3 its height. True when any picture changed.
bool AutoSizeImages(TRvView& view, TModule* module, int mode);
// Deletes trailing paragraphs that hold only blanks, keeping at least one item.
void DeleteTrailingEmptyLines(RvPart& part);
// 0 when the picture's tag asks "autosize=1", 1 for another "autosize" tag, 2 for no
// such tag or an item that is no picture.
int PictureAutosizeMode(const RvPart& part, int itemNo);

} // namespace RvBibleUtil
