#include "RvReader.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include "RvQtFormats.h"

RvReader::RvReader(QWidget* parent) : QTextEdit(parent), m_doc(std::make_unique<RvDocument>())
{
    // A reader is never read back into its model: its texts need no identity in the layout.
    m_layout.KeepItemProperties = false;
    setDocument(&m_layout.Doc());
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    SetColor(RvSysWindow);
    connect(m_layout.Doc().documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { SchedulePlaceControls(); });
}

void RvReader::changeEvent(QEvent* e)
{
    QTextEdit::changeEvent(e);
    // Text one can only read shows no caret; keyboard selection still works without one.
    if (e->type() == QEvent::ReadOnlyChange)
        setCursorWidth(isReadOnly() ? 0 : 1);
}

RvReader::~RvReader()
{
    // The QTextEdit must not outlive its document in its own destructor.
    setDocument(nullptr);
}

RvDocument& RvReader::Document()
{
    return *m_doc;
}

void RvReader::Clear()
{
    Document().Clear();
    m_hover = RvHit();
    setExtraSelections({});
}

void RvReader::Format()
{
    QScrollBar* bar = verticalScrollBar();
    const int y = bar->value();
    m_hover = RvHit();
    setExtraSelections({});
    // The new document is laid out with the scroll bar shown. A bar that came or went
    // while the document is rebuilt would change the text width and cost a second layout
    // of the whole document; laid out with the bar, a long document keeps it, and only a
    // document short enough to need none is laid out again, which is cheap.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    const bool keepBar = policy == Qt::ScrollBarAsNeeded;
    if (keepBar)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_layout.Build(*m_doc, m_ppi);
    // Qt lays the whole document out again for any width it is given, also the one it has.
    if (document()->textWidth() != viewport()->width())
        document()->setTextWidth(viewport()->width());
    // Qt lays a new document out in steps on a timer; the scroll range must be whole to
    // take the old position back.
    document()->size();
    if (keepBar)
        setVerticalScrollBarPolicy(policy);
    bar->setValue(y);
    AdoptControls();
    SchedulePlaceControls();
    viewport()->update();
}

void RvReader::FormatTables(int from, int oldCount, int newCount)
{
    QScrollBar* bar = verticalScrollBar();
    const int y = bar->value();
    // The hover and the marks may name items of the replaced tables.
    m_hover = RvHit();
    m_pressed = RvHit();
    setExtraSelections({});
    if (!m_layout.ReplaceTables(from, oldCount, newCount)) {
        Format();
        return;
    }
    bar->setValue(y);
    AdoptControls();
    SchedulePlaceControls();
    viewport()->update();
}

bool RvReader::LoadRtf(const QByteArray& rtf, RvPart* target, RvRtfReadOptions options)
{
    if (!options.onReadHyperlink)
        options.onReadHyperlink = OnReadHyperlink;
    return RvRtfReader::Read(rtf, Document(), target, options).ok;
}

void RvReader::AddHtml(const QByteArray& html, RvHtmlOptions options)
{
    if (!options.onReadHyperlink)
        options.onReadHyperlink = OnReadHyperlink;
    RvHtmlImport::Append(html, Document(), nullptr, options);
}

void RvReader::SetPixelsPerInch(int ppi)
{
    ppi = std::clamp(ppi, 10, 2000);
    if (ppi == m_ppi)
        return;
    m_ppi = ppi;
    Format();
}

// ---------------------------------------------------------------- geometry

QPoint RvReader::ClientToDoc(const QPoint& client) const
{
    return client + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint RvReader::DocToClient(const QPoint& doc) const
{
    return doc - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

RvHit RvReader::HitTest(const QPoint& client, bool strict)
{
    SyncModel();
    RvHit hit;
    const QPointF docPt = ClientToDoc(client);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const int pos = layout->hitTest(docPt, strict ? Qt::ExactHit : Qt::FuzzyHit);
    if (pos < 0)
        return hit;
    // hitTest answers the cursor position nearest to the point: the character under
    // the point is the one after it, or before it at the end of a line.
    const RvLayoutEntry* e = m_layout.EntryAt(pos);
    int at = pos;
    if (!e || (e->len > 0 && pos == e->pos + e->len)) {
        e = pos > 0 ? m_layout.EntryAt(pos - 1) : nullptr;
        at = pos - 1;
    }
    if (!e) {
        const QTextBlock block = document()->findBlock(pos);
        if (!strict)
            e = m_layout.EntryAt(block.position());
        if (!e)
            return hit;
        at = e->pos;
    }
    if (strict) {
        // The point must lie on the character's own box.
        const QTextBlock block = document()->findBlock(at);
        bool inside = false;
        for (const QRectF& r : FragmentBoxes(block, at, at + 1))
            if (r.adjusted(-1, 0, 1, 0).contains(docPt))
                inside = true;
        if (!inside)
            return hit;
    }
    hit.part = e->part;
    hit.item = e->item;
    const RvItem& it = e->part->Items[size_t(e->item)];
    hit.offset = it.IsText() || it.styleNo == RvItemTab ? std::clamp(pos - e->pos, 0, e->len) : (pos > e->pos ? 1 : 0);
    return hit;
}

QRectF RvReader::BlockRect(const QTextBlock& block) const
{
    return document()->documentLayout()->blockBoundingRect(block);
}

// Lines of blocks inside table cells are placed relative to their cell: the block's
// bounding rectangle gives the place in the document. Its corner is the origin the lines
// are placed from (their own x and y count from it), not the corner of the lines: a
// paragraph of one indented, centred or right-aligned line starts to the right of it.
QPointF RvReader::LayoutOrigin(const QTextBlock& block) const
{
    return BlockRect(block).topLeft();
}

std::vector<RvReader::Box> RvReader::LineBoxes(const QTextBlock& block, int from, int to) const
{
    std::vector<Box> out;
    const QTextLayout* tl = block.layout();
    if (!tl)
        return out;
    const int base = block.position();
    // From the line that holds `from` on, up to the first line past `to`.
    const QTextLine first = tl->lineForTextPosition(std::max(0, from - base));
    if (!first.isValid())
        return out;
    const QPointF origin = LayoutOrigin(block);
    for (int i = first.lineNumber(); i < tl->lineCount(); ++i) {
        const QTextLine line = tl->lineAt(i);
        const int ls = base + line.textStart();
        const int le = ls + line.textLength();
        if (ls >= to && i > first.lineNumber())
            break;
        const int s = std::max(from, ls);
        const int e = std::min(to, le);
        if (s >= e)
            continue;
        const double x1 = line.cursorToX(s - base);
        const double x2 = line.cursorToX(e - base);
        Box b;
        b.rect = QRectF(origin.x() + std::min(x1, x2), origin.y() + line.y(), std::abs(x2 - x1), line.height());
        b.baseline = origin.y() + line.y() + line.ascent();
        out.push_back(b);
    }
    return out;
}

std::vector<QRectF> RvReader::FragmentBoxes(const QTextBlock& block, int from, int to) const
{
    std::vector<QRectF> out;
    for (const Box& b : LineBoxes(block, from, to))
        out.push_back(b.rect);
    return out;
}

int RvReader::ItemTop(const RvPart* part, int item)
{
    const QRect r = ItemRect(part, item);
    return r.isNull() ? -1 : r.top();
}

QRect RvReader::ItemRect(const RvPart* part, int item)
{
    SyncModel();
    int pos = -1;
    if (const RvLayoutEntry* e = m_layout.EntryOf(part, item)) {
        pos = e->pos;
    } else if (part && item == part->ItemCount() && item > 0) {
        if (const RvLayoutEntry* last = m_layout.EntryOf(part, item - 1))
            pos = last->pos + last->len;
    }
    if (pos < 0)
        return QRect();
    const QTextBlock block = document()->findBlock(pos);
    const QTextLayout* tl = block.layout();
    if (!block.isValid() || !tl || tl->lineCount() == 0) {
        const QRectF br = BlockRect(block);
        return br.isValid() ? br.toRect() : QRect();
    }
    const QTextLine line = tl->lineForTextPosition(pos - block.position());
    if (!line.isValid())
        return BlockRect(block).toRect();
    const double x = line.cursorToX(pos - block.position());
    const QPointF o = LayoutOrigin(block);
    return QRectF(o.x() + x, o.y() + line.y(), 1, line.height()).toRect();
}

int RvReader::DocumentHeight() const
{
    return int(std::ceil(document()->size().height()));
}

int RvReader::ContentWidth() const
{
    double right = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* tl = b.layout();
        if (!tl)
            continue;
        for (int i = 0; i < tl->lineCount(); ++i)
            right = std::max(right, LayoutOrigin(b).x() + tl->lineAt(i).naturalTextRect().right());
    }
    return int(std::ceil(right + document()->documentMargin()));
}

int RvReader::ScrollY() const
{
    return verticalScrollBar()->value();
}

void RvReader::ScrollTo(int docY)
{
    verticalScrollBar()->setValue(docY);
}

bool RvReader::ScrollToItem(const RvPart* part, int item, bool centre)
{
    int y = ItemTop(part, item);
    if (y < 0)
        return false;
    if (centre)
        y -= viewport()->height() / 2;
    ScrollTo(std::max(0, y));
    return true;
}

// ---------------------------------------------------------------- selection

int RvReader::PositionOf(const RvHit& at)
{
    SyncModel();
    const RvLayoutEntry* e = m_layout.EntryOf(at.part, at.item);
    if (!e)
        return -1;
    return e->pos + std::clamp(at.offset, 0, std::max(e->len, 0));
}

QString RvReader::SelectedText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    s.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    s.remove(QChar::ObjectReplacementCharacter);
    return s;
}

bool RvReader::GetSelection(RvHit& anchor, RvHit& active)
{
    SyncModel();
    const QTextCursor c = textCursor();
    auto toHit = [this](int pos) {
        RvHit h;
        const RvLayoutEntry* e = m_layout.EntryAt(pos);
        if (!e && pos > 0)
            e = m_layout.EntryAt(pos - 1);
        if (e) {
            h.part = e->part;
            h.item = e->item;
            h.offset = std::clamp(pos - e->pos, 0, std::max(1, e->len));
        }
        return h;
    };
    anchor = toHit(c.anchor());
    active = toHit(c.position());
    return c.hasSelection();
}

void RvReader::SetSelection(const RvHit& anchor, const RvHit& active)
{
    const int a = PositionOf(anchor);
    const int b = PositionOf(active);
    if (a < 0 || b < 0)
        return;
    QTextCursor c(document());
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

RvHit RvReader::Caret()
{
    RvHit a, b;
    GetSelection(a, b);
    return b;
}

void RvReader::SetCaret(const RvHit& at)
{
    SetSelection(at, at);
}

// ---------------------------------------------------------------- look

void RvReader::SetColor(RvColor colour)
{
    m_color = colour;
    // A colour of the text's own stays; a system colour or none is left to the palette,
    // so a new skin reaches the background as it reaches every other widget.
    QPalette pal;
    if (colour != RvColorNone && !RvIsSystemColor(colour))
        pal.setColor(QPalette::Base, RvToQColor(colour));
    viewport()->setPalette(pal);
    setPalette(pal);
    viewport()->update();
}

void RvReader::SetBackgroundPicture(const QImage& image, RvBackgroundStyle style)
{
    m_background = image;
    m_backgroundStyle = image.isNull() ? RvBackgroundStyle::None : style;
    viewport()->update();
}

void RvReader::SetBackgroundStyle(RvBackgroundStyle style)
{
    m_backgroundStyle = m_background.isNull() ? RvBackgroundStyle::None : style;
    viewport()->update();
}

