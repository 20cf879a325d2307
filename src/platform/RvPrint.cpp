#include "RvPrint.h"
#include <algorithm>
#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPaintEngine>
#include <climits>
#include <QPrinter>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include "RvReader.h"
#include "zvLabelCheckBox.h"

// ---------------------------------------------------------------- copies

namespace {

// The item of `parent` that holds the table a cell part belongs to, -1 when none.
int HolderItem(const RvPart& part, RvPart*& parent)
{
    RvCell* cell = part.OwnerCell();
    parent = cell && cell->Table() ? cell->Table()->ParentPart() : nullptr;
    if (!parent)
        return -1;
    for (int i = 0; i < parent->ItemCount(); ++i)
        if (parent->Items[size_t(i)].table.get() == cell->Table())
            return i;
    return -1;
}

// Climbs from a place inside table cells to the item of `target` that holds it.
bool LiftTo(const RvPart* target, RvHit& hit, bool atEnd)
{
    while (hit.part && hit.part != target) {
        RvPart* parent = nullptr;
        const int item = HolderItem(*hit.part, parent);
        if (item < 0)
            return false;
        hit = RvHit{parent, item, atEnd ? 1 : 0};
    }
    return hit.part != nullptr;
}

// The chain of parts from a part up to the document's main part.
std::vector<const RvPart*> Ancestors(const RvPart* part)
{
    std::vector<const RvPart*> out;
    while (part) {
        out.push_back(part);
        RvPart* parent = nullptr;
        if (HolderItem(*part, parent) < 0)
            break;
        part = parent;
    }
    return out;
}

void ReplaceControls(RvPart& part, QObject* owner)
{
    RvForEachItem(part, true, [owner](RvPart& p, int i) {
        RvItem& it = p.Items[size_t(i)];
        if (it.styleNo == RvItemControl && !qobject_cast<RvPrintControl*>(it.control.data()))
            it.control = new RvPrintControl(qobject_cast<QWidget*>(it.control.data()), owner);
        return true;
    });
}

void CopySelection(RvReader& source, RvHit from, RvHit to, RvDocument& target)
{
    if (source.PositionOf(from) > source.PositionOf(to))
        std::swap(from, to);
    // Both ends in the innermost part that holds them both.
    const std::vector<const RvPart*> up = Ancestors(from.part);
    const RvPart* common = &source.Document().Main();
    for (const RvPart* p : Ancestors(to.part))
        if (std::find(up.begin(), up.end(), p) != up.end()) {
            common = p;
            break;
        }
    if (!LiftTo(common, from, false) || !LiftTo(common, to, true))
        return;
    const RvPart& part = *from.part;
    std::vector<RvItem> items;
    for (int i = from.item; i <= to.item && part.ValidIndex(i); ++i) {
        RvItem it = part.Items[size_t(i)];
        if (it.IsText()) {
            const int end = i == to.item ? std::clamp(to.offset, 0, int(it.text.size())) : int(it.text.size());
            const int start = i == from.item ? std::clamp(from.offset, 0, end) : 0;
            it.text = it.text.mid(start, end - start);
            if (it.text.isEmpty())
                continue;
        } else if ((i == from.item && from.offset > 0) || (i == to.item && to.offset == 0)) {
            continue;  // the selection only touches the object
        }
        if (items.empty()) {
            it.startsPara = true;
            it.startsLine = false;
        }
        items.push_back(std::move(it));
    }
    target.Main().InsertItems(0, std::move(items));
    target.Main().AdoptTables();
}

void WhitenPart(RvPart& part)
{
    for (RvItem& it : part.Items) {
        if (!it.table)
            continue;
        it.table->Color = RvColor(0x00FFFFFF);
        for (int r = 0; r < it.table->RowCount(); ++r)
            for (int c = 0; c < it.table->ColCount(); ++c)
                if (RvCell* cell = it.table->Cell(r, c)) {
                    cell->Color = RvColor(0x00FFFFFF);
                    WhitenPart(cell->Part);
                }
    }
}

} // namespace

void RvCopyForPrint(RvReader& source, bool selectionOnly, RvDocument& target, QObject* owner)
{
    RvDocument& doc = source.Document();
    auto sheet = std::make_shared<RvStyleSheet>();
    sheet->AssignStyles(doc.Style());
    target.Clear();
    target.SetStyleSheet(sheet);
    RvHit anchor, active;
    if (selectionOnly && source.GetSelection(anchor, active) && anchor.Valid() && active.Valid()) {
        // The copy is for printing only: nothing in it needs guarding against edits.
        for (RvTextStyle& s : sheet->TextStyles)
            s.protection = 0;
        for (RvParaStyle& s : sheet->ParaStyles)
            s.readOnly = false;
        CopySelection(source, anchor, active, target);
    } else {
        target.Main() = doc.Main();
        target.Main().AdoptTables();
    }
    ReplaceControls(target.Main(), owner);
}

bool RvDeleteSection(RvDocument& doc, const QString& checkpointName)
{
    RvPart& main = doc.Main();
    int from = -1;
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Items[size_t(i)].checkpoint && main.Items[size_t(i)].checkpoint->name == checkpointName) {
            from = i;
            break;
        }
    if (from < 0)
        return false;
    int to = main.ItemCount() - 1;
    for (int i = from + 1; i < main.ItemCount(); ++i) {
        const auto& cp = main.Items[size_t(i)].checkpoint;
        if (cp && !cp->name.isEmpty()) {
            to = i - 1;
            break;
        }
    }
    main.DeleteItems(from, to);
    return true;
}

void RvWhiteTables(RvDocument& doc)
{
    WhitenPart(doc.Main());
}

// ---------------------------------------------------------------- the page maker

namespace {

void ResizeReader(RvReader& reader, const QSize& size)
{
    const QSize old = reader.size();
    reader.resize(size);
    // A hidden widget gets its resize event only when shown: the viewport and the text
    // width must follow now, since pagination reads them.
    if (!reader.isVisible() && old != reader.size()) {
        QResizeEvent e(reader.size(), old);
        QCoreApplication::sendEvent(&reader, &e);
    }
}

void DrawControl(QPainter& p, const QRectF& rect, QObject* control)
{
    QWidget* w = nullptr;
    if (auto* stand = qobject_cast<RvPrintControl*>(control))
        w = stand->Widget;
    else
        w = qobject_cast<QWidget*>(control);
    if (!w)
        return;
    if (auto* box = qobject_cast<TLabelCheckBox*>(w))
        DrawLabelCheckBox(*box, p, rect.toRect());
    else
        w->render(&p, rect.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
}

// Hands a widget's painting on to a painter of another device. Rendered straight into a
// printer a widget arrives as one bitmap, and a recorded picture lays its texts out anew
// when it is replayed; through this device the reader's own text runs, lines and pictures
// reach the printer as they were painted. The reader's clipping stays inside the page.
class RvForwardEngine : public QPaintEngine {
public:
    RvForwardEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QPainter* target = nullptr;
    QTransform base;         // the target's transform for the device's origin
    QRectF pageClip;         // in device coordinates
    QTransform matrix;       // the painting's own matrix, onto the device

    bool begin(QPaintDevice*) override
    {
        target->save();
        ResetClip();
        return true;
    }
    bool end() override
    {
        target->restore();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override
    {
        const DirtyFlags f = s.state();
        // A clip comes in the coordinates of the painter's matrix of that moment, which may
        // reach the engine later than the clip: the matrix is always taken as it is now.
        if (f & (DirtyTransform | DirtyClipRegion | DirtyClipPath)) {
            matrix = s.transform();
            target->setTransform(matrix * base);
        }
        if (f & DirtyPen)
            target->setPen(s.pen());
        if (f & DirtyBrush)
            target->setBrush(s.brush());
        if (f & DirtyBrushOrigin)
            target->setBrushOrigin(s.brushOrigin());
        if (f & DirtyFont)
            target->setFont(s.font());
        if (f & DirtyBackground)
            target->setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode)
            target->setBackgroundMode(s.backgroundMode());
        if (f & DirtyHints)
            target->setRenderHints(s.renderHints());
        if (f & DirtyCompositionMode)
            target->setCompositionMode(s.compositionMode());
        if (f & DirtyOpacity)
            target->setOpacity(s.opacity());
        if (f & (DirtyClipRegion | DirtyClipPath)) {
            const Qt::ClipOperation op = s.clipOperation();
            if (op == Qt::NoClip || op == Qt::ReplaceClip)
                ResetClip();
            if (op != Qt::NoClip) {
                if (f & DirtyClipPath)
                    target->setClipPath(s.clipPath(), Qt::IntersectClip);
                else
                    target->setClipRegion(s.clipRegion(), Qt::IntersectClip);
            }
        } else if ((f & DirtyClipEnabled) && !s.isClipEnabled()) {
            ResetClip();
        }
    }

    // A text run belongs to the page its baseline stands on: the line that starts the next
    // page (or ends the last one) is painted there, never in a margin of this one.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        const double y = matrix.map(p).y();
        if (y >= -0.5 && y <= pageClip.bottom() + 0.5)
            target->drawTextItem(p, ti);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override { target->drawPixmap(r, pm, sr); }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        target->drawImage(r, image, sr, flags);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override
    {
        target->drawTiledPixmap(r, pm, s);
    }
    void drawPath(const QPainterPath& path) override { target->drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            target->drawPolyline(points, count);
        else
            target->drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawRects(const QRectF* rects, int count) override { target->drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { target->drawLines(lines, count); }
    void drawEllipse(const QRectF& r) override { target->drawEllipse(r); }
    void drawPoints(const QPointF* points, int count) override { target->drawPoints(points, count); }

private:
    // Back to the page's clipping (and the part of the widget being painted).
    void ResetClip()
    {
        const QTransform now = target->transform();
        target->setTransform(base);
        target->setClipRect(pageClip, Qt::ReplaceClip);
        if (!systemClip().isEmpty())
            target->setClipRegion(systemClip(), Qt::IntersectClip);
        target->setTransform(now);
    }
};

class RvForwardDevice : public QPaintDevice {
public:
    RvForwardDevice(QPainter& target, const QSize& size, int dpi, const QRectF& clip) : m_size(size), m_dpi(dpi)
    {
        m_engine.target = &target;
        m_engine.base = target.transform();
        m_engine.pageClip = clip;
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return int(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable RvForwardEngine m_engine;
    QSize m_size;
    int m_dpi;
};

struct LineSpan {
    double top, bottom;
};

} // namespace

RvPrint::RvPrint() = default;
RvPrint::~RvPrint() = default;

void RvPrint::SetSource(RvReader* reader)
{
    m_source = reader;
    m_pageTops.clear();
    if (!reader)
        return;
    reader->setFrameShape(QFrame::NoFrame);
    reader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QFont RvPrint::DeviceFont(QFont font, double points, int dpi)
{
    font.setPixelSize(std::max(1, int(std::lround(std::max(1.0, points) * dpi / 72.0))));
    return font;
}

void RvPrint::ClampMargins(double paperW, double paperH, double& l, double& r, double& t, double& b) const
{
    auto clamp = [](double paper, double& a, double& z) {
        a = std::max(0.0, std::isfinite(a) ? a : 0.0);
        z = std::max(0.0, std::isfinite(z) ? z : 0.0);
        const double room = paper * (1 - MinPrintShare);
        if (a + z > room && a + z > 0) {
            const double k = room / (a + z);
            a *= k;
            z *= k;
        }
    };
    clamp(paperW, l, r);
    clamp(paperH, t, b);
}

QRect RvPrint::PrintArea(int pageNo) const
{
    return MirrorMargins && pageNo % 2 == 0 ? m_areaMirrored : m_area;
}

int RvPrint::FormatPages(QPrinter& printer)
{
    m_pageTops.clear();
    // The printer works at the reader's resolution, so the reader's painting reaches it
    // unscaled; its output stays vector drawing, and pictures keep all their pixels.
    const int screenDpi = m_source ? m_source->viewport()->logicalDpiY() : 96;
    if (printer.resolution() != screenDpi)
        printer.setResolution(screenDpi);
    const int dpi = std::max(1, printer.resolution());
    m_dpi = dpi;
    const QPageLayout page = printer.pageLayout();
    const QRectF paperMM = page.fullRect(QPageLayout::Millimeter);
    m_paper = page.fullRectPixels(dpi);
    double l = LeftMarginMM, r = RightMarginMM, t = TopMarginMM, b = BottomMarginMM;
    ClampMargins(paperMM.width(), paperMM.height(), l, r, t, b);
    auto px = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
    m_area = QRect(QPoint(px(l), px(t)), QPoint(m_paper.width() - px(r) - 1, m_paper.height() - px(b) - 1));
    m_areaMirrored = QRect(QPoint(px(r), px(t)), QPoint(m_paper.width() - px(l) - 1, m_paper.height() - px(b) - 1));

    RvReader* reader = m_source;
    if (!reader) {
        m_pageTops.push_back(0);
        return 1;
    }
    reader->SetPixelsPerInch(dpi);
    m_scale = double(dpi) / reader->PixelsPerInch();
    const int width = std::max(1, int(std::floor(m_area.width() / m_scale)));
    m_pageHeight = std::max(1.0, std::floor(m_area.height() / m_scale));
    ResizeReader(*reader, QSize(width, std::max(1, reader->height())));
    QTextDocument* doc = reader->document();
    if (doc->textWidth() != width)
        doc->setTextWidth(width);
    m_docHeight = doc->size().height();
    // The viewport holds the whole document, so that each page is one region of it.
    ResizeReader(*reader, QSize(width, std::max(1, int(std::ceil(m_docHeight)) + 1)));

    std::vector<LineSpan> lines;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* tl = block.layout();
        if (!tl)
            continue;
        const double y = layout->blockBoundingRect(block).top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            lines.push_back({y + line.y(), y + line.y() + line.height()});
        }
    }
    std::sort(lines.begin(), lines.end(), [](const LineSpan& a, const LineSpan& z) { return a.top < z.top; });

    double top = 0;
    for (;;) {
        m_pageTops.push_back(top);
        const double limit = top + m_pageHeight;
        if (limit >= m_docHeight - 0.5)
            break;
        // The break rises above every line it would cut (in any cell of a row) that
        // starts on this page; a line taller than the page is cut where the page ends.
        double cut = limit;
        for (bool moved = true; moved;) {
            moved = false;
            for (const LineSpan& line : lines) {
                if (line.top >= cut)
                    break;
                if (line.bottom > cut + 0.5 && line.top > top + 0.5) {
                    cut = std::floor(line.top);
                    moved = true;
                }
            }
        }
        if (cut <= top + 0.5)
            cut = limit;
        top = cut;
    }
    return PagesCount();
}

void RvPrint::DrawPage(QPainter& painter, int pageNo)
{
    const QRect area = PrintArea(pageNo);
    painter.save();
    if (OnPagePrepaint) {
        painter.save();
        OnPagePrepaint(painter, pageNo, m_paper, area);
        painter.restore();
    }
    RvReader* reader = m_source;
    if (reader && pageNo >= 1 && pageNo <= PagesCount()) {
        const double top = m_pageTops[size_t(pageNo - 1)];
        const double bottom = pageNo < PagesCount() ? m_pageTops[size_t(pageNo)] : m_docHeight;
        const int y = int(std::floor(top));
        const int h = std::max(1, int(std::ceil(bottom)) - y);
        const int w = reader->viewport()->width();
        painter.translate(area.topLeft());
        painter.scale(m_scale, m_scale);
        RvLayout& layout = reader->Layout();
        auto drawer = layout.ControlDrawer;
        layout.ControlDrawer = DrawControl;
        RvForwardDevice device(painter, QSize(w, h), reader->viewport()->logicalDpiY(),
                               QRectF(0, 0, w, bottom - top));
        // The paper is the page: the viewport's own background (the screen's page colour)
        // would cover the preview's margin lines and print a band behind the text.
        QWidget* viewport = reader->viewport();
        const bool fill = viewport->autoFillBackground();
        viewport->setAutoFillBackground(false);
        viewport->render(&device, QPoint(0, 0), QRegion(0, y, w, h), QWidget::RenderFlags());
        viewport->setAutoFillBackground(fill);
        layout.ControlDrawer = drawer;
    }
    painter.restore();
}

void RvPrint::DrawPages(QPainter& painter, QPrinter& printer, int from, int to)
{
    from = std::max(1, from);
    to = std::min(PagesCount(), to);
    // Pages are laid out on the whole paper; a printer that paints from its printable
    // area's corner moves the origin back.
    const QPoint origin = printer.fullPage() ? QPoint() : printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
    for (int n = from; n <= to; ++n) {
        if (n > from)
            printer.newPage();
        painter.save();
        painter.translate(-origin);
        DrawPage(painter, n);
        painter.restore();
    }
}

bool RvPrint::Print(QPrinter& printer, int from, int to, const QString& title)
{
    printer.setFullPage(true);
    printer.setDocName(title);
    FormatPages(printer);
    if (from <= 0)
        from = 1;
    if (to <= 0 || to > PagesCount())
        to = PagesCount();
    if (from > to)
        return false;
    // Printers that make copies themselves get the pages once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    auto page = [&](int n) {
        if (!first)
            printer.newPage();
        first = false;
        DrawPage(painter, n);
    };
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int n = from; n <= to; ++n)
                page(n);
    } else {
        for (int n = from; n <= to; ++n)
            for (int c = 0; c < copies; ++c)
                page(n);
    }
    return painter.end();
}
