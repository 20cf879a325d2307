#include "TFlashHeader.h"

#include <QPainter>
#include <QToolBar>
#include "RvReader.h"
#include "TModule.h"
#include "TParsingHelper.h"
#include "TfmBibleView.h"

TFlashHeader::TFlashHeader(TfmBibleView* pane, RvReader* reader) : QWidget(pane), m_pane(pane), m_reader(reader)
{
    setObjectName(QStringLiteral("FlashHeader"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(HeightForFont(font()));
    setMouseTracking(true);
}

int TFlashHeader::HeightForFont(const QFont& font)
{
    const int h = QFontMetrics(font).boundingRect(QStringLiteral("Wpy")).height();
    return std::clamp(h > 0 ? h + 2 : 14, 14, 40);
}

void TFlashHeader::Reposition()
{
    // The pane's layout gives the strip the reader's width in the row above it.
    setFixedHeight(HeightForFont(font()));
    update();
}

int TFlashHeader::ViewportOffset() const
{
    // Columns are measured in the viewport; the strip starts at the reader's frame.
    return m_reader->viewport()->mapTo(m_reader, QPoint(0, 0)).x() + (m_reader->x() - x());
}

std::vector<TFlashHeader::TColumn> TFlashHeader::Columns() const
{
    std::vector<TColumn> out;
    const TParsingHelper& ph = m_pane->ParsingHelper();
    RvPart& main = m_reader->Document().Main();
    if (!main.ValidIndex(ph.VerseTableItemNo))
        return out;
    const RvItem& item = main.Items[size_t(ph.VerseTableItemNo)];
    if (item.styleNo != RvItemTable || !item.table)
        return out;
    const RvTable& table = *item.table;
    const bool parallel = m_pane->ViewType() == vtParallel;
    const TVolumes& bibles = m_pane->ShownParallelVolumes();
    const auto& cmts = ph.Options.InlineCmtModules;
    const int scrollX = m_reader->ClientToDoc(QPoint(0, 0)).x();
    for (int c = 0; c < table.ColCount(); ++c) {
        const RvCell* cell = nullptr;
        for (int r = 0; r < table.RowCount() && !cell; ++r)
            if (RvCell* k = table.Cell(r, c); k && k->ColSpan == 1)
                cell = k;
        if (!cell || cell->Part.IsEmpty())
            continue;
        const QRect rect = m_reader->ItemRect(&cell->Part, 0);
        TColumn col;
        col.Left = rect.left() - scrollX;
        if (parallel) {
            if (size_t(c) < bibles.size())
                col.Caption = u' ' + bibles[size_t(c)]->ShortTitle + u' ';
            else if (size_t(c) - bibles.size() < cmts.size())
                col.Caption = cmts[size_t(c) - bibles.size()]->Abbrev + u' ';
        } else if (c == 0) {
            if (TVolume* v = m_pane->CurrentVolume())
                col.Caption = v->ShortTitle + u' ';
        } else if (size_t(c - 1) < cmts.size()) {
            col.Caption = cmts[size_t(c - 1)]->Abbrev + u' ';
        }
        out.push_back(col);
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i].Width = (i + 1 < out.size() ? out[i + 1].Left : width()) - out[i].Left;
    return out;
}

void TFlashHeader::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    try {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(m_pane->ParsingHelper().BackColor));
        QFont f = m_pane->tlbxBibles->font();
        f.setBold(true);
        f.setPointSize(9);
        p.setFont(f);
        const TColor frame = m_pane->ParsingHelper().Options.FontColor;
        p.setPen(frame < 0 && frame != clNone && !IsSystemColor(frame) ? QColor(Qt::black) : ToQColor(frame));
        const int offset = ViewportOffset();
        for (const TColumn& c : Columns()) {
            const QRect r(offset + c.Left + 8, 0, c.Width, height());
            p.drawText(r, Qt::AlignCenter, p.fontMetrics().elidedText(c.Caption, Qt::ElideRight, std::max(0, c.Width)));
        }
        // A thin line in the frame colour closes the strip towards the text.
        p.setOpacity(0.3);
        p.drawLine(0, height() - 1, width(), height() - 1);
    } catch (...) {
        // A failed composition leaves the strip as it was.
    }
}

void TFlashHeader::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    update();
}
