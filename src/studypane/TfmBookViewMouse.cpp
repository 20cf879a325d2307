// The reader's mouse in the study pane: what a press remembers, what hovering shows (the
// popup tips window, the floating picture button), what a release does (the context menu)
// and a double click (the picture window); plus the queued reformat of the reader after
// pictures were fitted to it.
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include "ITipsWindow.h"
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvMessages.h"

RvPart* TfmBookView::LastClickedPart = nullptr;

namespace {

// Sees the reader's mouse before the reader does (the modifiers of a move are needed, and
// the reader reports hovering only when the item changes), and the pane's own queued
// messages.
class TMouseFilter final : public QObject {
public:
    explicit TMouseFilter(TfmBookView* pane) : QObject(pane), m_pane(pane) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_pane) {
            if (e->type() == ZvMessages::WM_REFORMAT_READER) {
                m_pane->ReformatReader();
                return true;
            }
            return false;
        }
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_pane->readerRVMouseDown(static_cast<QMouseEvent*>(e)->position().toPoint());
            break;
        case QEvent::MouseMove: {
            const auto* me = static_cast<QMouseEvent*>(e);
            m_pane->readerMouseMove(me->position().toPoint(), me->modifiers());
            break;
        }
        case QEvent::Resize:
            if (watched == m_pane->reader)
                m_pane->readerResize();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TfmBookView* m_pane;
};

} // namespace

void TfmBookView::InitMouse()
{
    CreateReaderMenu();
    CreatePictureCommands();
    auto* filter = new TMouseFilter(this);
    m_mouseFilter = filter;
    reader->viewport()->installEventFilter(filter);
    reader->installEventFilter(filter);
    installEventFilter(filter);
    reader->setMouseTracking(true);
    reader->viewport()->setMouseTracking(true);
    reader->OnMouseRelease = [this](const QPoint& client, Qt::MouseButton button, Qt::KeyboardModifiers) {
        readerRVMouseUp(client, button);
    };
    reader->OnDoubleClick = [this](const QPoint& client) { readerRVDblClick(client); };
    // The mouse's menu opens on the release of the secondary button; the toolkit's menu
    // event comes only for the keyboard's menu key here.
    reader->OnContextMenu = [this](const QPoint& client, bool byKeyboard) {
        if (byKeyboard)
            PrepareReaderMenu(client);
    };
    reader->OnHoverItem = [this](RvPart* part, int) {
        // Leaving the reader: the next hover over the same item counts as new.
        if (!part) {
            m_hoverPart = nullptr;
            m_hoverItem = -1;
        }
    };
}

void TfmBookView::FinishMouse()
{
    if (m_mouseFilter) {
        reader->viewport()->removeEventFilter(m_mouseFilter);
        reader->removeEventFilter(m_mouseFilter);
        removeEventFilter(m_mouseFilter);
    }
    tmrImageButton->stop();
    reader->OnMouseRelease = nullptr;
    reader->OnDoubleClick = nullptr;
    reader->OnContextMenu = nullptr;
    reader->OnHoverItem = nullptr;
    // The shared part must not outlive the document it belongs to.
    if (IsPartOf(reader->Document(), LastClickedPart))
        LastClickedPart = nullptr;
}

void TfmBookView::readerRVMouseDown(const QPoint& client)
{
    // Grab mode's scrolling is the reader's own; the pane only remembers the part.
    const RvHit hit = reader->HitTest(client, false);
    LastClickedPart = hit.part ? hit.part : &reader->Document().Main();
}

void TfmBookView::readerMouseMove(const QPoint& client, Qt::KeyboardModifiers modifiers)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    const RvHit hit = reader->HitTest(client, true);
    RvPart* part = hit.Valid() ? hit.part : nullptr;
    const int itemNo = hit.Valid() ? hit.item : -1;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Moving within one item changes nothing: the popup is not built again for every pixel.
    if (part == m_hoverPart && itemNo == m_hoverItem && ctrl == m_hoverCtrl)
        return;
    m_hoverPart = part;
    m_hoverItem = itemNo;
    m_hoverCtrl = ctrl;

    if (!tips || !tips->IsAvailable())
        return;
    const RvItem* item = part ? &part->Item(itemNo) : nullptr;
    if (item && item->IsPicture())
        SetPictureButton(part, itemNo);
    else
        cmdImgView->hide();
    if (item && item->IsNote()) {
        HoverNote(*part, itemNo);
        return;
    }
    if (item && item->IsText() && reader->Style().Text(item->styleNo).jump) {
        HoverLink(*part, itemNo, ctrl);
        return;
    }
    tips->HideTip();
}

void TfmBookView::readerRVMouseUp(const QPoint& client, Qt::MouseButton button)
{
    // Grab mode's cursor is the reader's own; links answer through OnJump (readerJump).
    if (button == Qt::RightButton && !NoContextMenu)
        PrepareReaderMenu(client);
}

void TfmBookView::readerRVDblClick(const QPoint& client)
{
    if (!Module)
        return;
    RvHit hit = reader->HitTest(client, true);
    if (!hit.Valid() || !hit.part->Item(hit.item).IsPicture())
        hit = reader->Caret();
    if (hit.Valid() && hit.part->ValidIndex(hit.item))
        OpenImageInViewer(*hit.part, hit.item);
}

void TfmBookView::readerResize()
{
    // The picture under the button may have moved; the fitting itself follows the resize
    // through AutoSizeImagesNow.
    cmdImgView->hide();
    tmrImageButton->stop();
}

void TfmBookView::ReformatReader()
{
    Formatting = true;
    try {
        reader->Format();
    } catch (...) {
        Formatting = false;
        throw;
    }
    Formatting = false;
}
