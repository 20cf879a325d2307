#pragma once
// The rich-text reader: shows an RvDocument read-only (RvEditor adds editing). It lays
// the model out through RvLayout at a zoom given as pixels per inch, maps points to
// items, shows links with the sheet's hover colour and a hand cursor, raises OnJump
// with the clicked item's tag, and paints what QTextDocument cannot: paragraph and
// text backgrounds through the sheet's hooks (search marks, the current verse),
// paragraph borders, double and thick underlines, background pictures, and the
// widgets of control items placed where their items stand.
//
// Item offsets are 0-based characters inside text items; for other items 0 is before
// and 1 after the item.
#include <functional>
#include <memory>
#include <vector>
#include <QPointer>
#include <QTextEdit>
#include "RvHtmlImport.h"
#include "RvLayout.h"
#include "RvRtfReader.h"

struct RvHit {
    RvPart* part = nullptr;
    int item = -1;
    int offset = 0;
    bool Valid() const { return part && item >= 0; }
};

enum class RvBackgroundStyle { None, Tiled, Stretched, Centered, TopLeft };

class RvReader : public QTextEdit {
    Q_OBJECT
public:
    explicit RvReader(QWidget* parent = nullptr);
    ~RvReader() override;

    // The document shown. After changing it, call Format() to show the change.
    virtual RvDocument& Document();
    RvStyleSheet& Style() { return Document().Style(); }
    void Clear();
    // Lays the document out again (TRichView's Format); keeps the scroll position.
    virtual void Format();
    // After items [from, from + newCount) of the main part replaced oldCount items there,
    // all of them tables: lays out only those (see RvLayout::ReplaceTables), or the whole
    // document when they do not qualify. Keeps the scroll position.
    void FormatTables(int from, int oldCount, int newCount);

    // Appends RTF (or the native stream) to a part of the document; the reader's
    // OnReadHyperlink hook tags the links unless the options bring their own.
    bool LoadRtf(const QByteArray& rtf, RvPart* target = nullptr, RvRtfReadOptions options = {});
    RvReadHyperlinkHook OnReadHyperlink;
    // Appends UTF-8 HTML to the document (links tagged through OnReadHyperlink).
    void AddHtml(const QByteArray& html, RvHtmlOptions options = {});

    int PixelsPerInch() const { return m_ppi; }
    void SetPixelsPerInch(int ppi);

    // Geometry. Points are in viewport (client) coordinates unless named "doc".
    RvHit HitTest(const QPoint& client, bool strict = true);
    QPoint ClientToDoc(const QPoint& client) const;
    QPoint DocToClient(const QPoint& doc) const;
    // Document y of the top of the line that holds the item (item == ItemCount() for a
    // part's end checkpoint); -1 when the item is not laid out.
    int ItemTop(const RvPart* part, int item);
    QRect ItemRect(const RvPart* part, int item);  // document coordinates, first line
    int DocumentHeight() const;
    int ContentWidth() const;  // widest formatted line plus the margins
    int ScrollY() const;
    void ScrollTo(int docY);
    // Scrolls an item's line (a checkpoint's place) to the top, or to the middle of the
    // view; false when the item is not laid out.
    bool ScrollToItem(const RvPart* part, int item, bool centre = false);

    // Selection and caret.
    bool HasSelection() const { return textCursor().hasSelection(); }
    QString SelectedText() const;
    bool GetSelection(RvHit& anchor, RvHit& active);
    void SetSelection(const RvHit& anchor, const RvHit& active);
    RvHit Caret();
    void SetCaret(const RvHit& at);
    int PositionOf(const RvHit& at);  // QTextDocument position of an item offset, -1 if none

    // Look.
    void SetColor(RvColor colour);
    RvColor Color() const { return m_color; }
    void SetBackgroundPicture(const QImage& image, RvBackgroundStyle style);
    const QImage& BackgroundPicture() const { return m_background; }
    RvBackgroundStyle BackgroundStyle() const { return m_backgroundStyle; }
    void SetBackgroundStyle(RvBackgroundStyle style);
    bool ShowCheckpoints = false;
    bool CtrlToJump = false;  // links jump only with Ctrl held (editors)

    // Events.
    std::function<void(RvPart& part, int itemNo, const QByteArray& tag)> OnJump;
    std::function<void(RvPart* part, int itemNo)> OnHoverItem;  // null part: no item
    // The reader's own context menu: the owner builds it for the point (client
    // coordinates; the caret's place for the keyboard's menu key). The toolkit's
    // untranslated edit menu is never shown, with or without an owner.
    std::function<void(const QPoint& client, bool byKeyboard)> OnContextMenu;

    // The wheel with Ctrl zooms through the pixels per inch, never through the font. The
    // notches of one event-loop turn are added up and handed over once, so a burst of them
    // costs one layout: to OnZoomWheel when set (positive: in), else the reader steps its
    // own zoom by ZoomWheelStep per notch within 10..1000.
    std::function<void(int notches)> OnZoomWheel;
    static constexpr int ZoomWheelStep = 4;
    // Notches waiting for the end of this event-loop turn.
    int PendingZoomNotches() const { return m_zoomNotches; }

    // Grab mode: a drag with the primary button scrolls the view instead of selecting
    // text, the pointer is an open hand (closed while dragging) and a selection collapses
    // to its start. Links still answer a click.
    void SetGrabMode(bool on);
    bool GrabMode() const { return m_grabMode; }

    // The whole document painted at a width (offscreen pictures, tests).
    QImage RenderImage(int width);
    RvLayout& Layout() { return m_layout; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Brings the layout's map up to date before it is used (editors read back).
    virtual void SyncModel() {}

    RvLayout m_layout;
    std::unique_ptr<RvDocument> m_doc;

private:
    void PaintUnder(QPainter& p, const QRectF& docRect, const QPointF& offset);
    void PaintOver(QPainter& p, const QRectF& docRect, const QPointF& offset);
    void PaintBackground(QPainter& p, const QRect& area, const QPointF& offset);
    struct Box {
        QRectF rect;
        double baseline = 0;
    };
    std::vector<Box> LineBoxes(const QTextBlock& block, int from, int to) const;
    std::vector<QRectF> FragmentBoxes(const QTextBlock& block, int from, int to) const;
    void PaintBlock(QPainter& p, const QTextBlock& b, const QPointF& offset, bool under);
    QRectF BlockRect(const QTextBlock& block) const;
    QPointF LayoutOrigin(const QTextBlock& block) const;
    void SetHover(const RvLayoutEntry* e);
    void PlaceControls();
    void SchedulePlaceControls();
    void AdoptControls();
    bool IsJump(const RvLayoutEntry* e);
    void ApplyZoomNotches();
    // Grab mode's share of the mouse handlers (RvReaderGrab.cpp): true when used up.
    bool GrabPress(QMouseEvent* e);
    bool GrabMove(QMouseEvent* e);
    bool GrabRelease(QMouseEvent* e);
    void CollapseSelection();
    Qt::CursorShape PlainCursor() const;

    int m_ppi = 96;
    RvColor m_color = RvSysWindow;
    QImage m_background;
    RvBackgroundStyle m_backgroundStyle = RvBackgroundStyle::None;
    RvHit m_hover;
    RvHit m_pressed;
    QPoint m_pressPos;
    bool m_placePending = false;
    // The widgets of the control items of the document last formatted. The reader owns
    // them: a control whose item is gone with a new document is deleted, so it neither
    // stays on screen nor acts on the cells of the old document.
    std::vector<QPointer<QWidget>> m_controls;
    int m_zoomNotches = 0;
    int m_zoomEighths = 0;  // a high-resolution wheel's part of a notch, kept for the next
    bool m_grabMode = false;
    bool m_grabbing = false;   // the primary button is down in grab mode
    QPoint m_grabFrom;         // where the drag last was (viewport)
};
