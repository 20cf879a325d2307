// How the verse-list view looks and reacts to the mouse: the marks of the current and the
// hovered entry, zoom, the hand tool, clicks on entries and titles, drops of verses, and
// the column borders of the multi-column list.
#include "TfmVerseList.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include "RvDocHelpers.h"
#include "RvReader.h"
#include "RvReaderAccess.h"
#include "TDraggedVerses.h"
#include "WindowUtils.h"
#include "zvColor.h"
#include "zvRtfColor.h"

namespace {

// Returns the number that directly follows the first "VLIDX:" in an item's tag, so "VLIDX:12_x"
// gives 12. A tag without the marker, or with no digit right after it, gives -1.
int EntryOfTag(const QByteArray& tag)
{
    const int at = tag.indexOf("VLIDX:");
    if (at < 0)
        return -1;
    int n = 0, i = at + 6;
    if (i >= tag.size() || !std::isdigit(uchar(tag[i])))
        return -1;
    // The limit on n ends the loop before an int can overflow: the largest result is 999999. Such
    // a number may still name no entry, so callers have to check it against the list.
    for (; i < tag.size() && std::isdigit(uchar(tag[i])) && n < 100000; ++i)
        n = n * 10 + (tag[i] - '0');
    return n;
}

QColor Shifted(const QColor& c, int by)
{
    // Each channel stops at its end, as in 250 + 40 giving 255, because QColor treats a channel
    // outside 0 to 255 as an invalid color. The result is opaque whatever alpha c had.
    return QColor(std::clamp(c.red() + by, 0, 255), std::clamp(c.green() + by, 0, 255), std::clamp(c.blue() + by, 0, 255));
}

} // namespace

class TVerseListPainter {
public:
    static void Install(TfmVerseList& pane)
    {
        TfmVerseList* v = &pane;
        // The hook holds a plain pointer to the pane, so the pane must outlive every drawing of
        // its reader.
        pane.reader->Style().Hooks.OnDrawParaBack = [v](QPainter& p, const QRect& rect, const RvPart& part, int itemNo,
                                                        bool&) { v->PaintEntryMark(p, rect, part, itemNo); };
    }
};

void TfmVerseList::InstallPainter() { TVerseListPainter::Install(*this); }

// Draws the mark behind one paragraph. The entry is found through the tag of the item itemNo, so
// paragraphs without an entry number, and tables, stay unmarked. An entry that is both current and
// hovered gets the filled mark.
void TfmVerseList::PaintEntryMark(QPainter& p, const QRect& rect, const RvPart& part, int itemNo)
{
    if (!part.ValidIndex(itemNo) || part.Items[size_t(itemNo)].table || m_entries.empty())
        return;
    const int n = EntryOfTag(part.Items[size_t(itemNo)].tag);
    if (n < 0 || (n != m_current && n != m_hovered))
        return;
    // QRect built from two points includes both corners: a paragraph from x 10 to 109 gets a box
    // from 7 to 112.
    const QRect box(QPoint(rect.left() - 3, rect.top() - 1), QPoint(rect.right() + 3, rect.bottom() + 1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ToQColor(m_penColor));
    if (n == m_current) {
        const TColor base = m_activeColor == 8882567 ? m_backColor : m_activeColor;
        // The mark is made lighter on a dark page and darker on a light one, so a white base
        // becomes 235, 235, 235. The page color decides the direction even when the base is
        // m_activeColor.
        QColor brush = Shifted(ToQColor(base), GlobalUtils::IsDarkColor(m_backColor) ? 40 : -20);
        // Over a background picture the fill lets the picture through, more so the lighter it is:
        // lightness 0 keeps alpha 255, 128 gives 136 and 255 gives 16.
        if (!reader->BackgroundPicture().isNull() && reader->BackgroundStyle() != RvBackgroundStyle::None)
            brush.setAlpha(255 - std::clamp(brush.lightness() * 240 / 255, 0, 240) * 255 / 256);
        p.setBrush(brush);
        p.drawRoundedRect(box, 8, 8, Qt::AbsoluteSize);
    } else {
        // Only the two ends of the outline, as brackets.
        p.setBrush(Qt::NoBrush);
        QPainterPath clip;
        clip.addRect(box.adjusted(-1, -1, 1, 1));
        QPainterPath middle;
        // Cutting this middle out of the clip leaves a few pixels at the left and right. The same
        // rounded outline as for the current entry can then be drawn whole, and its long edges
        // disappear.
        middle.addRect(QRect(QPoint(rect.left() + 2, rect.top() - 2), QPoint(rect.right() - 1, rect.bottom() + 2)));
        p.setClipPath(clip.subtracted(middle));
        p.drawRoundedRect(box, 8, 8, Qt::AbsoluteSize);
    }
    p.restore();
}

// ---- zoom ----

int TfmVerseList::PixelsPerInch() const { return reader->PixelsPerInch(); }

void TfmVerseList::SetPixelsPerInch(int ppi)
{
    // Zero or a negative value stands for the normal 96; other values are held within 10 to 1000,
    // so 5 becomes 10.
    reader->SetPixelsPerInch(std::clamp(ppi <= 0 ? 96 : ppi, 10, 1000));
    UpdateWheelStep();
}

// Changes the zoom and reports it through OnFontChange. An unchanged value returns early without a
// report, and listeners get the value the reader ended up with, not the one asked for.
void TfmVerseList::ChangeZoom(int ppi)
{
    if (ppi == reader->PixelsPerInch())
        return;
    Utils::LockRedraw(reader, true);
    SetPixelsPerInch(ppi);
    Utils::LockRedraw(reader, false);
    if (OnFontChange)
        OnFontChange(this, reader->PixelsPerInch());
}

// Steps are 6 units and the last one is cut short at the limit: 96 goes to 102, 998 to 1000.
// ZoomOut mirrors this down to 10.
void TfmVerseList::ZoomIn()
{
    if (reader->PixelsPerInch() < 1000)
        ChangeZoom(std::min(1000, reader->PixelsPerInch() + 6));
}

void TfmVerseList::ZoomOut()
{
    if (reader->PixelsPerInch() > 10)
        ChangeZoom(std::max(10, reader->PixelsPerInch() - 6));
}

// Derives the scroll step from the resolution, so it has to run after each change of it. The
// measuring font has a third of the size of 10 units at 96 per inch: 3 pixels at 96, 7 at 192.
// HandleMouseMove uses the same step for the hand tool.
void TfmVerseList::UpdateWheelStep()
{
    const RvStyleSheet& sheet = reader->Style();
    QFont f(sheet.TextStyleCount() > 10 ? sheet.TextStyles[10].fontName : font().family());
    f.setPixelSize(std::max(1, qRound(reader->PixelsPerInch() * 10.0 / 96.0 / 3.0)));
    reader->verticalScrollBar()->setSingleStep(std::max(1, qRound(1.5 * QFontMetrics(f).height())));
}

// ---- the hand tool ----

void TfmVerseList::SetGrabMode(bool on)
{
    if (cmdGrabMode->isChecked() != on)
        cmdGrabMode->setChecked(on);
    // Text can't be selected while the hand tool is on, so an existing selection is collapsed to
    // its start first; otherwise the user could not clear it with the mouse.
    if (on && reader->HasSelection()) {
        QTextCursor c = reader->textCursor();
        c.setPosition(c.selectionStart());
        reader->setTextCursor(c);
    }
    reader->setTextInteractionFlags(on ? Qt::LinksAccessibleByMouse
                                       : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                             | Qt::LinksAccessibleByMouse);
    reader->viewport()->setCursor(on ? Qt::OpenHandCursor : Qt::IBeamCursor);
}

// ---- mouse, keys, drops ----

void TfmVerseList::HandleMousePress(QMouseEvent* e)
{
    if (OnActivate)
        OnActivate(this);
    const QPoint at = e->position().toPoint();
    if (cmdGrabMode->isChecked() && e->button() == Qt::LeftButton) {
        m_grabbing = true;
        // Moves are measured from the scroll position and height at the press, not from the
        // previous move, so rounding to whole steps does not add up during a drag.
        m_grabScroll = reader->ScrollY();
        m_grabY = at.y();
        reader->viewport()->setCursor(Qt::ClosedHandCursor);
    }
    const int entry = EntryAt(at);
    if (ValidEntry(entry))
        SelectEntry(entry, false);
    bool menuShown = false;
    // The hit is taken after SelectEntry, so it describes the document as that call left it.
    const RvHit hit = reader->HitTest(at);
    if (hit.Valid() && hit.part->ValidIndex(hit.item)) {
        const QByteArray& tag = hit.part->Items[size_t(hit.item)].tag;
        // A tag such as "vl:12" opens list 12, whichever button was pressed, unless the user
        // cancels the question about unsaved changes. The method returns at once because ShowList
        // can rebuild the document that hit and tag point into.
        if (tag.startsWith("vl:")) {
            bool ok = false;
            const int vlid = tag.mid(3).toInt(&ok);
            if (ok && QuerySaveChanges())
                ShowList(vlid);
            return;
        }
        // A left click opens the menu just on a verse reference; a right click does so on any item
        // that carries an entry number.
        if ((tag.contains("_VLVREF_") && e->button() == Qt::LeftButton) || e->button() == Qt::RightButton) {
            const int n = EntryOfTag(tag);
            if (ValidEntry(n)) {
                ShowEntryMenu(n, e->globalPosition().toPoint() + QPoint(0, 5));
                menuShown = true;
            }
        }
    }
    // A right click that met no entry still gets a menu, with -1 in place of an entry number.
    if (!menuShown && e->button() == Qt::RightButton)
        ShowEntryMenu(-1, e->globalPosition().toPoint() + QPoint(0, 5));
}

void TfmVerseList::HandleMouseRelease(QMouseEvent* e)
{
    if (m_grabbing) {
        m_grabbing = false;
        reader->viewport()->setCursor(Qt::OpenHandCursor);
    }
    if (!OnWordClick || e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    if (!reader->HitTest(at).Valid())
        return;
    RvReaderAccess access(*reader);
    const QString word = GetWordOrSelectionAt(access, at.x(), at.y());
    if (!word.isEmpty())
        OnWordClick(this, word);
}

bool TfmVerseList::HandleMouseMove(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (m_grabbing) {
        const int unit = std::max(1, reader->verticalScrollBar()->singleStep());
        // Integer division cuts the travel to whole scroll steps: with a step of 15, dragging down
        // by 40 scrolls back by 30.
        const int to = std::clamp(m_grabScroll - (at.y() - m_grabY) / unit * unit, 0,
                                  reader->verticalScrollBar()->maximum());
        if (to != reader->ScrollY())
            reader->ScrollTo(to);
        return true;
    }
    const int entry = EntryAt(at);
    // When the pointer leaves the entries the last hovered one keeps its mark, and no repaint is
    // asked for until another entry is reached.
    if (ValidEntry(entry) && entry != m_hovered) {
        m_hovered = entry;
        reader->viewport()->update();
    }
    return false;
}

void TfmVerseList::DragEnter(QDragEnterEvent* e)
{
    if (TDraggedVerses::From(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

bool TfmVerseList::eventFilter(QObject* watched, QEvent* e)
{
    const bool onReader = watched == reader || watched == reader->viewport();
    if (watched == cmbVL) {
        // The titles are read at the first use of the chooser, before it handles the event itself,
        // so its list is filled when it opens.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn || e->type() == QEvent::KeyPress)
            LoadTitles();
        return QWidget::eventFilter(watched, e);
    }
    if (!onReader) {
        // The zoom buttons: a right click brings the normal size back.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            if (OnActivate)
                OnActivate(this);
            ChangeZoom(96);
            return true;
        }
        return QWidget::eventFilter(watched, e);
    }
    // Returning true keeps an event from the reader, while break lets the reader handle it too.
    // Presses and releases pass on; a move is held back while the hand tool is dragging.
    switch (e->type()) {
    case QEvent::KeyPress:
        if (HandleKey(static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::FocusIn:
        if (OnActivate)
            OnActivate(this);
        break;
    case QEvent::MouseButtonPress:
        if (watched == reader->viewport())
            HandleMousePress(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::MouseButtonRelease:
        if (watched == reader->viewport())
            HandleMouseRelease(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::MouseMove:
        if (watched == reader->viewport() && HandleMouseMove(static_cast<QMouseEvent*>(e)))
            return true;
        break;
    case QEvent::Wheel:
        if (watched == reader->viewport()) {
            auto* w = static_cast<QWheelEvent*>(e);
            // With Alt held the notch arrives on the horizontal axis.
            const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
            if (WheelEntry(delta, w->modifiers()))
                return true;
        }
        break;
    case QEvent::DragEnter:
        DragEnter(static_cast<QDragEnterEvent*>(e));
        // Drag events end here even when refused, so the reader's own text drop handling does not
        // see them.
        return true;
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (TDraggedVerses::From(d->mimeData()))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (const TDraggedVerses* verses = TDraggedVerses::From(d->mimeData())) {
            d->acceptProposedAction();
            // The drop's own modifiers decide whether ranges are split.
            const TEventModifiers decided(*this, d->modifiers());
            // The modifiers object above lives to the end of this block and so covers the whole
            // call.
            DropVerses(*verses);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
