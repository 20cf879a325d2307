// Painting and mouse handling of the reader.
#include <algorithm>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include "RvQtFormats.h"
#include "RvReader.h"
#include <QContextMenuEvent>

namespace {
// Double and Thick fall to a solid pen as well; DrawBorder gives them their look with a second
// line and a doubled width.
Qt::PenStyle PenStyle(RvBorderStyle s)
{
    switch (s) {
    case RvBorderStyle::Dotted: return Qt::DotLine;
    case RvBorderStyle::Dashed: return Qt::DashLine;
    default: return Qt::SolidLine;
    }
}

// Draws the sides that the border switches on, with the pen centred on the edges of r; a caller
// that wants the line outside an area has to widen the rectangle first.
void DrawBorder(QPainter& p, const QRectF& r, const RvBorder& b, double k)
{
    QColor c = RvToQColor(b.color);
    if (!c.isValid())
        c = Qt::black;
    // Never thinner than one pixel: width 1 at scale 1.5 gives 1.5, or 3 when thick.
    const double w = std::max(1.0, b.width * k * (b.style == RvBorderStyle::Thick ? 2 : 1));
    p.save();
    p.setPen(QPen(c, w, PenStyle(b.style), Qt::FlatCap));
    auto side = [&](QPointF a, QPointF z, QPointF shift) {
        p.drawLine(a, z);
        if (b.style == RvBorderStyle::Double)
            p.drawLine(a + shift, z + shift);
    };
    // Distance of a double border's second line, measured inwards: a line of 1 pixel puts it 2
    // further in, leaving a gap of 1. The sign of each shift below points into the rectangle.
    const double d = w + 1;
    if (b.top) side(r.topLeft(), r.topRight(), QPointF(0, d));
    if (b.bottom) side(r.bottomLeft(), r.bottomRight(), QPointF(0, -d));
    if (b.left) side(r.topLeft(), r.bottomLeft(), QPointF(d, 0));
    if (b.right) side(r.topRight(), r.bottomRight(), QPointF(-d, 0));
    p.restore();
}
}

// Paints in layers: background picture, paragraph and text backgrounds, then Qt's own text, then
// the underlines and checkpoints that must lie on top.
void RvReader::paintEvent(QPaintEvent* e)
{
    // Comes first, because the passes below use layout entries as indexes into the model's items.
    SyncModel();
    // Leads from document to viewport coordinates: scrolled down by 300, the offset is -300 and
    // the viewport strip 0 to 100 is 300 to 400 in the document.
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF docRect = QRectF(e->rect()).translated(-offset);
    {
        // This painter lives in its own block because it must be closed before QTextEdit opens
        // another on the same viewport.
        QPainter p(viewport());
        PaintBackground(p, e->rect(), offset);
        PaintUnder(p, docRect, offset);
    }
    QTextEdit::paintEvent(e);
    QPainter p(viewport());
    PaintOver(p, docRect, offset);
}

void RvReader::PaintBackground(QPainter& p, const QRect& area, const QPointF& offset)
{
    if (m_background.isNull() || m_backgroundStyle == RvBackgroundStyle::None)
        return;
    const QRect view = viewport()->rect();
    // Stretched and centred pictures are placed by the viewport and stay put while the text
    // scrolls; tiles and the default case use the offset and move with the text.
    switch (m_backgroundStyle) {
    case RvBackgroundStyle::Tiled: {
        QBrush brush(m_background);
        // Shifts the tile pattern along with the scroll position; without it the tiles would stand
        // still under moving text.
        brush.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
        p.fillRect(area, brush);
        break;
    }
    case RvBackgroundStyle::Stretched:
        p.drawImage(view, m_background);
        break;
    case RvBackgroundStyle::Centered:
        p.drawImage(view.center() - QPoint(m_background.width() / 2, m_background.height() / 2), m_background);
        break;
    default:
        p.drawImage(QPointF(0, 0) + offset, m_background);
        break;
    }
}

void RvReader::PaintUnder(QPainter& p, const QRectF& docRect, const QPointF& offset)
{
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (BlockRect(b).intersects(docRect))
            PaintBlock(p, b, offset, true);
}

void RvReader::PaintOver(QPainter& p, const QRectF& docRect, const QPointF& offset)
{
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (BlockRect(b).intersects(docRect))
            PaintBlock(p, b, offset, false);
    if (!ShowCheckpoints)
        return;
    const RvPaintHooks& hooks = m_doc->Style().Hooks;
    for (const RvLayoutEntry& e : m_layout.Entries()) {
        const RvItem& it = e.part->Items[size_t(e.item)];
        if (!it.checkpoint)
            continue;
        const QRect r = ItemRect(e.part, e.item);
        // The test is made in document coordinates, before the offset is added; an item without a
        // rectangle gets no mark.
        if (r.isNull() || !QRectF(r).intersects(docRect))
            continue;
        const QPoint at = (QPointF(r.topLeft()) + offset).toPoint();
        // The hook may clear this flag to replace the standard mark; without a hook the green dot
        // is drawn.
        bool doDefault = true;
        if (hooks.OnDrawCheckpoint)
            hooks.OnDrawCheckpoint(p, at, *e.part, e.item, doDefault);
        if (doDefault) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 128, 0));
            p.drawEllipse(QRect(at.x() - 2, at.y(), 4, 4));
            p.restore();
        }
    }
}

// Paints one block in one of two passes: with under set, the paragraph's background and border and
// the text backgrounds; otherwise only the underlines that go over the text.
void RvReader::PaintBlock(QPainter& p, const QTextBlock& b, const QPointF& offset, bool under)
{
    const RvStyleSheet& sheet = m_doc->Style();
    const RvPaintHooks& hooks = sheet.Hooks;
    const QTextBlockFormat bf = b.blockFormat();
    const double k = m_layout.Scale();
    if (under) {
        const RvParaStyle& ps = sheet.Para(bf.intProperty(RvProp::ParaNo));
        const QRectF br = BlockRect(b);
        // The block's rectangle includes its margins, which stay unpainted, so they are taken off
        // first.
        QRectF area = br.adjusted(bf.leftMargin(), bf.topMargin(), -bf.rightMargin(), -bf.bottomMargin());
        if (ps.border.Visible()) {
            // Padding widens the area only on sides that have a border: padding 5 at scale 2 moves
            // such a side out by 10 pixels.
            const double pad = ps.border.padding * k;
            area.adjust(ps.border.left ? -pad : 0, ps.border.top ? -pad : 0, ps.border.right ? pad : 0,
                        ps.border.bottom ? pad : 0);
        }
        // The hook needs an item to name, so a block without entries gets neither hook nor fill,
        // though its border is still drawn.
        if (const RvLayoutEntry* first = m_layout.FirstEntryIn(b.position(), b.position() + b.length())) {
            bool doDefault = true;
            if (hooks.OnDrawParaBack)
                hooks.OnDrawParaBack(p, area.translated(offset).toRect(), *first->part, first->item, doDefault);
            const QColor back = RvToQColor(ps.backColor);
            if (doDefault && back.isValid())
                p.fillRect(area.translated(offset), back);
        }
        if (ps.border.Visible()) {
            // DrawBorder centres its pen on the edge, so the rectangle grows by half the width: a
            // single line of 4 pixels moves out by 2 and its inner edge meets the filled area.
            const double half = ps.border.width * k / 2;
            DrawBorder(p, area.adjusted(-half, -half, half, half).translated(offset), ps.border, k);
        }
    }
    const QTextCursor sel = textCursor();
    // Texts of one style share a format, so one fragment may hold several items: each
    // item is painted over its own part of the fragment.
    const std::vector<RvLayoutEntry>& entries = m_layout.Entries();
    for (QTextBlock::iterator fi = b.begin(); !fi.atEnd(); ++fi) {
        const QTextFragment frag = fi.fragment();
        const int fragFrom = frag.position();
        const int fragTo = fragFrom + frag.length();
        const QTextCharFormat cf = frag.charFormat();
        const RvLayoutEntry* first = m_layout.EntryAt(fragFrom);
        if (!first)
            continue;
        // The entries lie in one vector, so the pointer difference is the index to start from; the
        // walk ends at the first entry beyond the fragment.
        for (size_t ei = size_t(first - entries.data()); ei < entries.size() && entries[ei].pos < fragTo; ++ei) {
            const RvLayoutEntry* e = &entries[ei];
            // Cuts the item to the fragment: in a fragment from 10 to 30, an item at 10 of length
            // 8 gives 10 to 18 and the next, of length 12, gives 18 to 30. A negative length
            // counts as empty.
            const int from = std::max(fragFrom, e->pos);
            const int to = std::min(fragTo, e->pos + std::max(e->len, 0));
            if (to <= from)
                continue;
            const RvItem& it = e->part->Items[size_t(e->item)];
            if (!it.IsText())
                continue;
            const RvTextStyle& ts = sheet.Text(it.styleNo);
            // Boxes cost a walk over the block's lines: only for fragments something is painted on.
            const QColor back = under ? RvToQColor(ts.backColor) : QColor();
            // Without a WantsTextBack hook, OnDrawTextBack is called for every text; with one,
            // only for the items it accepts.
            const bool hookBack = under && hooks.OnDrawTextBack && (!hooks.WantsTextBack || hooks.WantsTextBack(*e->part, e->item));
            const bool styleText = under && hooks.OnDrawStyleText;
            const bool underline = !under && cf.hasProperty(RvProp::Underline);
            if (!hookBack && !back.isValid() && !styleText && !underline)
                continue;
            // An item can have several boxes, so the hooks below may run more than once for it.
            for (const Box& box : LineBoxes(b, from, to)) {
                const QRectF r = box.rect.translated(offset);
                if (under) {
                    bool doDefault = true;
                    if (hookBack)
                        hooks.OnDrawTextBack(p, r.toRect(), *e->part, e->item, doDefault);
                    if (doDefault && back.isValid())
                        p.fillRect(r, back);
                    if (styleText) {
                        // Ranges that only touch do not count: a selection from 5 to 10 leaves an
                        // item at 10 to 15 unselected.
                        const bool selected = sel.hasSelection() && sel.selectionStart() < to && sel.selectionEnd() > from;
                        // The hook's signature asks for a flag, but its value is not read: Qt
                        // draws the text afterwards in any case.
                        bool unused = true;
                        hooks.OnDrawStyleText(p, r.toRect(), *e->part, e->item, selected, unused);
                    }
                } else {
                    // The underlines Qt has no line style for.
                    QColor c = cf.underlineColor();
                    // An underline without a colour of its own takes the text's colour.
                    if (!c.isValid())
                        c = cf.foreground().color();
                    // Starts just below the baseline, by one scaled pixel but at least one.
                    const double y = box.baseline + offset.y() + std::max(1.0, k);
                    p.save();
                    if (cf.intProperty(RvProp::Underline) == int(RvUnderline::Thick)) {
                        p.setPen(QPen(c, std::max(2.0, 2 * k)));
                        p.drawLine(QPointF(r.left(), y + k), QPointF(r.right(), y + k));
                    } else {
                        // Two thin lines for the other kinds: at scale 1 they run 1 and 3 pixels
                        // below the baseline.
                        p.setPen(QPen(c, std::max(1.0, k)));
                        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
                        p.drawLine(QPointF(r.left(), y + 2 * std::max(1.0, k)), QPointF(r.right(), y + 2 * std::max(1.0, k)));
                    }
                    p.restore();
                }
            }
        }
    }
}

// ---------------------------------------------------------------- mouse

bool RvReader::IsJump(const RvLayoutEntry* e)
{
    // Null is accepted, so callers can pass on a failed entry lookup unchecked.
    if (!e)
        return false;
    const RvItem& it = e->part->Items[size_t(e->item)];
    return (it.IsText() && m_doc->Style().Text(it.styleNo).jump) || it.styleNo == RvItemHotPicture;
}

void RvReader::SetHover(const RvLayoutEntry* e)
{
    const RvHit now = e ? RvHit{e->part, e->item, 0} : RvHit();
    // Mouse moves within one item end here, which spares rebuilding the highlight each time.
    if (now.part == m_hover.part && now.item == m_hover.item)
        return;
    m_hover = now;
    QList<QTextEdit::ExtraSelection> extra;
    if (e && e->len > 0) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(document());
        s.cursor.setPosition(e->pos);
        s.cursor.setPosition(e->pos + e->len, QTextCursor::KeepAnchor);
        s.format = m_layout.HoverFormat(*e);
        extra.append(s);
    }
    // Replaces the whole list, so an empty one removes the old highlight. Extra selections change
    // only the display, not the document or the user's selection.
    setExtraSelections(extra);
}

void RvReader::mouseMoveEvent(QMouseEvent* e)
{
    if (GrabMove(e))
        return;
    // In grab mode the base class is left out even when no drag is running, which keeps its
    // selection handling away.
    if (!m_grabMode)
        QTextEdit::mouseMoveEvent(e);
    const RvHit hit = HitTest(e->position().toPoint(), true);
    const RvLayoutEntry* entry = hit.Valid() ? m_layout.EntryOf(hit.part, hit.item) : nullptr;
    // Copied now, because SetHover overwrites m_hover before the comparison below.
    const RvHit before = m_hover;
    if (IsJump(entry)) {
        viewport()->setCursor(Qt::PointingHandCursor);
        SetHover(entry);
    } else {
        viewport()->setCursor(PlainCursor());
        SetHover(nullptr);
    }
    // m_hover holds only jump items, so moves within one link are reported once, while over other
    // items or empty space each move is reported.
    if (OnHoverItem && (before.part != hit.part || before.item != hit.item || !entry))
        OnHoverItem(hit.part, hit.item);
}

void RvReader::mousePressEvent(QMouseEvent* e)
{
    // Remembers the item under a left press for the release to compare with; another button clears
    // it, so it cannot end as a jump.
    m_pressed = e->button() == Qt::LeftButton ? HitTest(e->position().toPoint(), true) : RvHit();
    m_pressPos = e->position().toPoint();
    if (!GrabPress(e))
        QTextEdit::mousePressEvent(e);
}

void RvReader::mouseReleaseEvent(QMouseEvent* e)
{
    if (!GrabRelease(e))
        QTextEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !m_pressed.Valid())
        return;
    const RvHit pressed = m_pressed;
    // Cleared before the checks, so one press leads to at most one jump whichever way the release
    // ends.
    m_pressed = RvHit();
    // A longer move was a drag, not a click. The distance adds both axes: with a threshold of 10,
    // 6 across and 4 down is already a drag.
    if ((e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    const RvHit hit = HitTest(e->position().toPoint(), true);
    if (hit.part != pressed.part || hit.item != pressed.item)
        return;
    // With CtrlToJump set, a plain click only does what the text widget does with it.
    if (CtrlToJump && !(e->modifiers() & Qt::ControlModifier))
        return;
    const RvLayoutEntry* entry = m_layout.EntryOf(hit.part, hit.item);
    // Kept as the last step: the handler may replace the document, and nothing here uses the entry
    // or the item after it.
    if (IsJump(entry) && OnJump)
        OnJump(*hit.part, hit.item, hit.part->Items[size_t(hit.item)].tag);
}

void RvReader::leaveEvent(QEvent* e)
{
    QTextEdit::leaveEvent(e);
    SetHover(nullptr);
    // A null part with item -1 tells the listener that the mouse is over nothing.
    if (OnHoverItem)
        OnHoverItem(nullptr, -1);
}

void RvReader::contextMenuEvent(QContextMenuEvent* e)
{
    // The base class is not called, so Qt's standard menu does not appear; without a handler there
    // is no menu at all.
    e->accept();
    if (OnContextMenu)
        OnContextMenu(e->pos(), e->reason() == QContextMenuEvent::Keyboard);
}

void RvReader::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    // A new width wraps the lines anew, and the controls are real widgets that have to be moved to
    // their new places.
    SchedulePlaceControls();
}

void RvReader::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    SchedulePlaceControls();
}

// ---------------------------------------------------------------- controls

void RvReader::SchedulePlaceControls()
{
    // Many resize and scroll events in a row lead to a single placement, run once control is back
    // in the event loop.
    if (m_placePending)
        return;
    m_placePending = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before placing, so a request raised during the placement is queued and not lost.
        m_placePending = false;
        PlaceControls();
    });
}

void RvReader::AdoptControls()
{
    // Guarded pointers: a control deleted elsewhere turns null here and does not dangle.
    std::vector<QPointer<QWidget>> now;
    for (const RvLayoutEntry& e : m_layout.Entries()) {
        const RvItem& it = e.part->Items[size_t(e.item)];
        if (it.styleNo != RvItemControl)
            continue;
        if (auto* w = qobject_cast<QWidget*>(it.control.data())) {
            // Taken at once, hidden until placed: a control of a document that is replaced
            // before the placement runs would otherwise have no owner at all.
            if (w->parentWidget() != viewport()) {
                w->hide();
                w->setParent(viewport());
            }
            now.emplace_back(w);
        }
    }
    for (const QPointer<QWidget>& old : m_controls) {
        // A control that has been deleted or moved to another parent is no longer the reader's to
        // delete.
        if (!old || old->parentWidget() != viewport())
            continue;
        if (std::find(now.begin(), now.end(), old) != now.end())
            continue;
        // Later, not now: the control may be the one whose click replaced the document.
        old->hide();
        old->deleteLater();
    }
    m_controls = std::move(now);
}

void RvReader::PlaceControls()
{
    SyncModel();
    for (const RvLayoutEntry& e : m_layout.Entries()) {
        const RvItem& it = e.part->Items[size_t(e.item)];
        auto* w = qobject_cast<QWidget*>(it.control.data());
        if (it.styleNo != RvItemControl || !w)
            continue;
        const QRect line = ItemRect(e.part, e.item);
        // Without a rectangle in the layout there is no place to compute, so the control is left
        // as it is.
        if (line.isNull())
            continue;
        if (w->parentWidget() != viewport())
            w->setParent(viewport());
        const int h = it.controlHeight;
        // Example: a line with top 100 and height 40 and a control 20 high. Centred, it starts at
        // 110; otherwise at 119, since QRect's bottom is 139.
        const int top = it.controlCentered ? line.top() + (line.height() - h) / 2 : line.bottom() - h;
        w->setGeometry(QRect(DocToClient(QPoint(line.left(), top)), QSize(it.controlWidth, h)));
        w->show();
    }
}

QImage RvReader::RenderImage(int width)
{
    SyncModel();
    QTextDocument* d = document();
    // The image borrows the live document: it is laid out at the requested width, drawn, and set
    // back at the end, so nothing may return in between.
    const double oldWidth = d->textWidth();
    d->setTextWidth(std::max(1, width));
    // Rounded up so that the last line is not cut: a height of 812.3 gives 813 rows. At least one
    // pixel each way, as an empty size makes a null image.
    const QSize size(std::max(1, width), std::max(1, int(std::ceil(d->size().height()))));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const QColor bg = RvToQColor(m_color);
    img.fill(bg.isValid() ? bg : QColor(Qt::white));
    {
        QPainter p(&img);
        const QRectF all(QPointF(0, 0), QSizeF(size));
        PaintBackground(p, img.rect(), QPointF(0, 0));
        PaintUnder(p, all, QPointF(0, 0));
        auto drawer = m_layout.ControlDrawer;
        // Controls are child widgets that the document's drawing does not include, so for this one
        // draw they are rendered into the picture. The former drawer is put back right after,
        // before the screen is painted again.
        m_layout.ControlDrawer = [](QPainter& pp, const QRectF& r, QObject* c) {
            if (auto* w = qobject_cast<QWidget*>(c))
                w->render(&pp, r.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
        };
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = all;
        ctx.palette = palette();
        // Draws through the layout and not the widget, so the whole height comes out whatever the
        // scroll position; the passes before and after keep the order of paintEvent.
        d->documentLayout()->draw(&p, ctx);
        m_layout.ControlDrawer = drawer;
        PaintOver(p, all, QPointF(0, 0));
    }
    d->setTextWidth(oldWidth);
    return img;
}
