/*
 * Draws a topics tree and passes what the user does in it to the TfmBookTopics frame. Painting has
 * two layers: drawRow fills the row's shade over the whole viewport width, then the delegate draws
 * link mark, subject and child count on top, with texts and looks from the model. Mouse and key
 * events go to QTreeView first and to the frame after it, so the frame's handlers find selection
 * and expansion already updated. In a drag the frame decides through vtDragOver at each move and
 * again at the drop, before vtDragDrop does the work.
 */
#include "TTopicTreeView.h"
#include "PlainToolTips.h"
#include <algorithm>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include "TTopicTreeModel.h"
#include "TfmBookTopics.h"
#include "zvSysUtils.h"
#include "zvWindowPos.h"

namespace {

// Colour names such as clWindow are resolved to real channels before the subtraction. Each channel
// stops at 0, so 30 less 50 gives 0 and does not wrap round.
TColor Darker(TColor color, int by)
{
    const TColor rgb = ColorToRGB(color);
    return RGBToColor(std::max(0, GetRValue(rgb) - by), std::max(0, GetGValue(rgb) - by),
                      std::max(0, GetBValue(rgb) - by));
}

} // namespace

// ---- the row painter -------------------------------------------------------------------------

TTopicTreeDelegate::TTopicTreeDelegate(TTopicTreeModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// The mark is drawn at the first call and kept while the program runs. A QPixmap needs the GUI
// application, so nothing may call this before that exists.
const QPixmap& TTopicTreeDelegate::LinkMark()
{
    // An arrow leaving a corner: the topic leads elsewhere.
    static const QPixmap mark = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue(0x1E, 0x5A, 0xC8);
        p.setPen(QPen(blue, 1.2));
        p.drawRect(QRectF(1.5, 3.5, 7, 7));
        p.setPen(QPen(blue, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 7), QPointF(10.5, 1.5));
        QPainterPath head;
        head.moveTo(6.5, 1.2);
        head.lineTo(10.8, 1.2);
        head.lineTo(10.8, 5.5);
        p.drawPath(head);
        return pixmap;
    }();
    return mark;
}

// Bold and italic are set both ways, so a bold base font does not carry over to rows whose look is
// plain.
QFont TTopicTreeDelegate::RowFont(const QFont& base, const QModelIndex& index) const
{
    const TTopicTreeModel::TLook look = m_model->Look(index);
    QFont font = base;
    font.setBold(look.Bold);
    font.setItalic(look.Italic);
    return font;
}

// The one place that tells where a subject starts. paint and LabelRect both use it, so the
// measured label stays on the drawn text.
int TTopicTreeDelegate::TextLeft(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int left = option.rect.left() + TextMargin;
    if (m_model->IsLinkTopic(index))
        left += LinkMark().width() + TextMargin;
    return left;
}

// Measured in the row's own font, because bold text is wider. The rectangle covers the subject
// alone, without the link mark before it or the count after it.
QRect TTopicTreeDelegate::LabelRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics fm(RowFont(option.font, index));
    const int left = TextLeft(option, index);
    return QRect(left, option.rect.top(), fm.horizontalAdvance(m_model->ShownText(index)), option.rect.height());
}

void TTopicTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // No background or selection is drawn here: drawRow has already filled the row, and a fill at
    // this point would hide its shade.
    const TTopicTreeModel::TLook look = m_model->Look(index);
    painter->save();
    const QRect r = option.rect;
    if (m_model->IsLinkTopic(index)) {
        const QPixmap& mark = LinkMark();
        painter->drawPixmap(r.left() + TextMargin, r.top() + (r.height() - mark.height()) / 2, mark);
    }
    QFont font = RowFont(option.font, index);
    painter->setFont(font);
    painter->setPen(look.Color == clNone ? option.palette.color(QPalette::Text) : ToQColor(look.Color));
    const QString text = m_model->ShownText(index);
    const int left = TextLeft(option, index);
    painter->drawText(QRect(left, r.top(), std::max(0, r.right() - left), r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const QString count = m_model->StaticText(index);
    if (!count.isEmpty()) {
        // The width is taken while the font still has the subject's bold or italic. Measured after
        // the two resets below, a bold subject would seem too short and the count would run into
        // it.
        const int after = left + QFontMetrics(font).horizontalAdvance(text) + 2 * TextMargin;
        font.setBold(false);
        font.setItalic(false);
        painter->setFont(font);
        painter->setPen(ToQColor(clGreen));
        painter->drawText(QRect(after, r.top(), std::max(0, r.right() - after), r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
    }
    painter->restore();
}

QSize TTopicTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // One height for every row; widths are never measured (the column fills the tree).
    return QSize(option.rect.width(), RowHeight);
}

// ---- the tree --------------------------------------------------------------------------------

TTopicTreeView::TTopicTreeView(TfmBookTopics* frame, TTopicTreeModel* model)
    : TVirtualStringTreeEx(frame), m_frame(frame), m_model(model), m_delegate(new TTopicTreeDelegate(model, this))
{
    setObjectName(QStringLiteral("vt"));
    setProperty("Tag", TfmBookTopics::TopicsTreeTag);
    setProperty(OwnPlainToolTipsProperty, true);
    // m_frame and m_model are set in the initializer list, before this call, because
    // currentChanged uses both.
    setModel(model);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    // Lets QTreeView measure one row and use that height for the rest, which holds because
    // sizeHint gives a fixed height. Without it a long list would be measured row by row.
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    setIndentation(10);
    // Needed for hot tracking and previews: without it, moves arrive only while a button is held
    // down.
    setMouseTracking(true);
    // The tree has no menu of its own: the pane that embeds it offers its menu on this
    // signal. Its scroll bars offer none either.
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // Read before SetBaseColor, which makes this very palette role transparent. The hot row's tint
    // is mixed from the colour kept here.
    m_highlight = FromQColor(palette().color(QPalette::Highlight));
    SetBaseColor(QColor());
}

void TTopicTreeView::SetBaseColor(const QColor& base)
{
    // Only the roles set here are the tree's own: every other colour, and the background
    // when none is chosen, follows the skin as it changes.
    QPalette pal;
    // Rows draw their own selection shade; the style's selection fill stays invisible.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Highlight, Qt::transparent);
    // An invalid colour also takes back an earlier choice, since the palette is built anew at each
    // call.
    if (base.isValid())
        pal.setColor(QPalette::Base, base);
    setPalette(pal);
}

void TTopicTreeView::SetHotTrack(bool on)
{
    m_hotTrack = on;
    // Clears the hot row and repaints it, so no tint stays behind when tracking is turned off.
    SetHot(QModelIndex());
}

// In viewport coordinates. The option is filled with just the font and the row's rectangle, the
// two things the delegate's LabelRect reads.
QRect TTopicTreeView::LabelRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    option.font = font();
    option.rect = visualRect(index);
    return m_delegate->LabelRect(option, index);
}

// The steps build on each other: odd rows are darkened by 10, the hot tint replaces that stripe,
// and selection darkens the result by 50. On a white base an odd row is 245 in each channel and
// 195 when selected. Rows are numbered within their parent, so the stripes start afresh in each
// branch.
TColor TTopicTreeView::RowColor(const QModelIndex& index) const
{
    const QColor base = palette().color(QPalette::Base);
    TColor color = base.isValid() ? FromQColor(base) : ColorToRGB(clWindow);
    if (index.row() % 2 == 1)
        color = Darker(color, 10);
    if (m_hotTrack && m_hot.isValid() && QModelIndex(m_hot) == index)
        color = Utils::ColorWithLuminance(m_highlight, 225);
    if (selectionModel() && selectionModel()->isSelected(index))
        color = Darker(color, 50);
    return color;
}

void TTopicTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Filled before QTreeView draws, from the viewport's left edge, so the shade also lies under
    // the indentation and the expand mark.
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                      ToQColor(RowColor(index)));
    QTreeView::drawRow(painter, option, index);
}

void TTopicTreeView::SetHot(const QModelIndex& index)
{
    if (QModelIndex(m_hot) == index)
        return;
    const QModelIndex old = m_hot;
    // Kept as a persistent index, which follows its row when the model changes and turns invalid
    // on a reset, where a plain index would be left pointing at a dropped node.
    m_hot = m_hotTrack ? QPersistentModelIndex(index) : QPersistentModelIndex();
    // Both the row left and the row entered are repainted over the full width, because visualRect
    // starts only after the indentation.
    for (const QModelIndex& row : {old, index})
        if (row.isValid())
            viewport()->update(QRect(0, visualRect(row).top(), viewport()->width(), visualRect(row).height()));
}

bool TTopicTreeView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex index = indexAt(help->pos());
        // Trimmed, because commentary subjects carry blanks in front and behind that only serve
        // the indent.
        const QString text = index.isValid() ? m_model->ShownText(index).trimmed() : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        // Long subjects wrap at the tree's width, and never narrower than 400 pixels.
        QString wrapped = GlobalUtils::WrapText(text, std::max(width(), 400));
        wrapped.replace(u'\r', u'\n');
        // Subjects come from the module: shown as written, never as markup.
        QToolTip::showText(help->globalPos(), PlainToolTip(wrapped), viewport(), visualRect(index));
        return true;
    }
    // No mouse move arrives once the pointer is outside, so the last hot row has to be cleared
    // here.
    if (e->type() == QEvent::Leave)
        SetHot(QModelIndex());
    return QTreeView::viewportEvent(e);
}

void TTopicTreeView::mouseMoveEvent(QMouseEvent* e)
{
    QTreeView::mouseMoveEvent(e);
    const QPoint pos = e->position().toPoint();
    SetHot(indexAt(pos));
    m_frame->vtMouseMove(pos, e->modifiers());
}

void TTopicTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeView::mouseReleaseEvent(e);
    if (m_frame->OnMouseUp)
        m_frame->OnMouseUp(*e);
    // Looked up after OnMouseUp has run, so the row is the one under the pointer in the tree as
    // that handler left it. Qt sends a release after each press of a double click, so
    // OnTopicChosen can be called twice for one.
    const QModelIndex index = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index.isValid() && m_frame->OnTopicChosen)
        m_frame->OnTopicChosen(m_model->TopicId(index));
}

void TTopicTreeView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // QTreeView opens or closes the branch first, so both frame handlers see the new state.
    QTreeView::mouseDoubleClickEvent(e);
    if (m_frame->OnDblClick)
        m_frame->OnDblClick(*e);
    m_frame->vtDblClick(e->modifiers());
}

void TTopicTreeView::keyReleaseEvent(QKeyEvent* e)
{
    QTreeView::keyReleaseEvent(e);
    if (m_frame->OnKeyUp)
        m_frame->OnKeyUp(*e);
    m_frame->vtKeyUp(e->key(), e->modifiers());
}

void TTopicTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // When no row is current, as after the model is emptied, the frame is told topic 0.
    m_frame->CurrentRowChanged(m_model->TopicId(current));
}

// ---- dragging topics -------------------------------------------------------------------------

TfmBookTopics::TDropMode TTopicTreeView::DropModeAt(const QPoint& pos) const
{
    using TDropMode = TfmBookTopics::TDropMode;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return TDropMode::Nowhere;
    // The same edges as the drop mark Qt draws, so the mark shows where the drop lands.
    const QRect rect = visualRect(index);
    // About two elevenths of the height at each edge, kept between 2 and 12 pixels. A row 22
    // pixels high gives 4: the top 4 mean Above, the bottom 4 Below and the 14 between them
    // OnNode.
    const int margin = std::clamp(qRound(qreal(rect.height()) / 5.5), 2, 12);
    if (pos.y() - rect.top() < margin)
        return TDropMode::Above;
    if (rect.bottom() - pos.y() < margin)
        return TDropMode::Below;
    return TDropMode::OnNode;
}

void TTopicTreeView::startDrag(Qt::DropActions)
{
    // Null means there is nothing to drag, and no drag starts. Otherwise the QDrag takes over the
    // data and Qt deletes both later.
    QMimeData* data = m_frame->MakeDragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drop writes the modules itself; whatever Qt reports back, no row is removed here.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // exec returns only when the drag is over, so this runs after a drop and after a cancelled
    // drag alike.
    m_frame->vtEndDrag();
}

void TTopicTreeView::dragEnterEvent(QDragEnterEvent* e)
{
    QTreeView::dragEnterEvent(e);
    // Entering is taken for any topics payload; each move decides where a drop may land.
    e->setAccepted(e->mimeData() && e->mimeData()->hasFormat(m_model->mimeTypes().value(0)));
}

void TTopicTreeView::dragMoveEvent(QDragMoveEvent* e)
{
    // Qt places the drop mark and scrolls near the edges; the frame decides.
    QTreeView::dragMoveEvent(e);
    const QPoint pos = e->position().toPoint();
    Qt::DropAction effect = Qt::CopyAction;
    // The frame's answer has to come after the base call, which sets the event's acceptance by its
    // own rules. effect starts as a copy, and the frame may change it to say what the drop would
    // do.
    const bool accept = m_frame->vtDragOver(e->mimeData(), indexAt(pos), DropModeAt(pos), e->modifiers(), effect);
    if (accept) {
        e->setDropAction(effect);
        e->accept();
    } else {
        e->ignore();
    }
}

void TTopicTreeView::dropEvent(QDropEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex target = indexAt(pos);
    const TfmBookTopics::TDropMode mode = DropModeAt(pos);
    Qt::DropAction effect = Qt::CopyAction;
    // Asked again with the keys held at this moment, which may differ from those of the last move.
    if (!m_frame->vtDragOver(e->mimeData(), target, mode, e->modifiers(), effect)) {
        e->ignore();
        return;
    }
    // Qt is told of a copy: the source rows are the drop's to remove, not the source view's.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // QTreeView's own dropEvent is not called, so the scrolling and the drag state it would end
    // are ended here.
    stopAutoScroll();
    setState(NoState);  // the drop mark is drawn only while dragging
    viewport()->update();
    // Comes last, when the view has left its drag state, so the frame can change the modules and
    // the tree. target is a plain index and must not be used once the model has been reset.
    m_frame->vtDragDrop(e->mimeData(), target, mode, e->modifiers());
}
