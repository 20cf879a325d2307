// The Bible pane's mouse on the reader: a primary click makes the clicked verse the
// current one, the hand tool drags the text, the middle button pans it, and a resized
// reader brings the current verse back into view. Also the tab bar's Bible picker.
#include <algorithm>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QElapsedTimer>
#include "RvReader.h"
#include "TfmBibleView.h"
#include "Ttips2.h"
#include "zvSettings.h"

bool TfmBibleView::ReaderMouseEvent(QObject* watched, QEvent* e)
{
    if (watched == reader && e->type() == QEvent::Resize) {
        // The reader lays itself out for the new size first, then the verse is placed.
        static_cast<QObject*>(reader)->event(e);
        KeepVerseAfterResize();
        return true;
    }
    if (watched != reader->viewport())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        if (m->button() == Qt::MiddleButton) {
            // The press starts panning and is used up: the reader would otherwise paste
            // the selection or start its own scrolling.
            StartDrag(TDrag::Pan, at);
            return true;
        }
        if (m_clickScrollTimer)
            m_clickScrollTimer->stop();
        if (m->button() != Qt::LeftButton)
            return false;
        if (actGrabMode->isChecked())
            StartDrag(TDrag::Hand, at);
        ClickVerseAt(at);
        // The reader still sees the press: links and (outside the hand tool) selection.
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click: its word, not the verse's place, counts.
        if (m_clickScrollTimer)
            m_clickScrollTimer->stop();
        return false;
    case QEvent::MouseMove: {
        if (m_drag == TDrag::None)
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint moved = m->position().toPoint() - m_dragStart;
        QScrollBar* vbar = reader->verticalScrollBar();
        vbar->setValue(std::clamp(m_dragScrollY - moved.y(), 0, vbar->maximum()));
        if (m_drag == TDrag::Pan) {
            QScrollBar* hbar = reader->horizontalScrollBar();
            hbar->setValue(std::clamp(m_dragScrollX - moved.x(), 0, hbar->maximum()));
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m_drag == TDrag::Pan && m->button() == Qt::MiddleButton) {
            EndDrag();
            return true;
        }
        if (m->button() != Qt::LeftButton)
            return false;
        if (m_drag == TDrag::Hand)
            EndDrag();
        if (m_clickedVerse > 0) {
            // Scrolled once the click is over and no second click follows: a link under the
            // pointer, the word click and a double click's word all take the point where
            // the user pressed.
            m_clickScrollVerse = m_clickedVerse;
            m_clickScrollChapter = m_chapterIndex;
            m_clickedVerse = 0;
            if (!m_clickScrollTimer) {
                m_clickScrollTimer = new QTimer(this);
                m_clickScrollTimer->setSingleShot(true);
                connect(m_clickScrollTimer, &QTimer::timeout, this, [this] {
                    // A verse the user can see whole stays where it is: only one partly
                    // out of sight is brought into view.
                    if (m_clickScrollChapter == m_chapterIndex && m_clickScrollVerse == Verse() &&
                        !reader->HasSelection() && m_drag == TDrag::None && !VerseInView(m_clickScrollVerse))
                        ScrollToVerse(m_clickScrollVerse, true, -1);
                });
            }
            m_clickScrollTimer->start(QApplication::doubleClickInterval());
        }
        return false;
    }
    default:
        return false;
    }
}

void TfmBibleView::ClickVerseAt(const QPoint& client)
{
    if ((m_viewType != vtSingle && m_viewType != vtParallel) || m_chapterIndex < 1 || m_vsRef.empty())
        return;
    int verse = VerseNumberAtPoint(client.x(), client.y());
    if (verse <= 0) {
        // A column of the parallel table names its verse in the item's tag.
        const RvHit hit = reader->HitTest(client, false);
        const TBCV bcv = hit.Valid() ? VerseOfItem(*hit.part, hit.item) : 0;
        if (bcv && GlobalUtils::ChapterToChapterIndex(BcvBook(bcv), BcvChapter(bcv)) == m_chapterIndex)
            verse = BcvVerse(bcv);
    }
    if (verse <= 0 || verse > VersesPerChapter[size_t(m_chapterIndex)])
        return;
    TVsRef& ref = m_vsRef.front();
    ref.VerseIndex = int16_t(ChapterFirstVerse[size_t(m_chapterIndex)] + verse - 1);
    // The clicked verse is the user's place now, not the word a search found.
    ref.HitStarts.clear();
    ref.HitEnds.clear();
    ref.HitQueryWords.clear();
    m_clickedVerse = verse;
    UpdateNavigationActions();
    reader->viewport()->update();
    RaiseViewChanged();
}

void TfmBibleView::StartDrag(TDrag kind, const QPoint& at)
{
    m_drag = kind;
    m_dragStart = at;
    m_dragScrollX = reader->horizontalScrollBar()->value();
    m_dragScrollY = reader->verticalScrollBar()->value();
    reader->viewport()->setCursor(kind == TDrag::Pan ? Qt::SizeAllCursor : Qt::ClosedHandCursor);
    if (kind == TDrag::Pan) {
        // Tips would hang over the moving text.
        if (Ttips2* tips = Ttips2::Instance())
            tips->HideTip(0);
        QToolTip::hideText();
    }
}

void TfmBibleView::EndDrag()
{
    m_drag = TDrag::None;
    reader->viewport()->setCursor(actGrabMode->isChecked() ? Qt::OpenHandCursor : Qt::IBeamCursor);
}

void TfmBibleView::SetGrabMode(bool on)
{
    if (actGrabMode->isChecked() != on)
        actGrabMode->setChecked(on);
    if (on && reader->HasSelection()) {
        QTextCursor c = reader->textCursor();
        c.setPosition(c.selectionStart());
        reader->setTextCursor(c);
    }
    // The hand tool takes selection by mouse away; everything else stays as the reader had it.
    const Qt::TextInteractionFlags flags = reader->textInteractionFlags();
    reader->setTextInteractionFlags(on ? flags & ~Qt::TextSelectableByMouse : flags | Qt::TextSelectableByMouse);
    if (m_drag == TDrag::Hand)
        m_drag = TDrag::None;
    reader->viewport()->setCursor(on ? Qt::OpenHandCursor : Qt::IBeamCursor);
    // Without the mark the painters decide by the hand tool: repaint.
    reader->viewport()->update();
}

void TfmBibleView::KeepVerseAfterResize()
{
    if (m_drag == TDrag::None && reader->isVisible() && (m_viewType == vtSingle || m_viewType == vtParallel) &&
        GetVerseAbsolute() > 0)
        ScrollToVerse(Verse(), true, -1);
}

// ---- the Bible picker of the tab bar ----

void TfmBibleView::SetupMouse()
{
    connect(actGrabMode, &QAction::toggled, this, [this](bool on) { SetGrabMode(on); });
    edtVol->setFixedWidth(PickerNarrowWidth);
    edtVol->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        PopulateVolumePicker(text, items);
    };
    edtVol->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        if (index < 0 || index >= items.Count() || edtVol->text().isEmpty())
            return;
        const qintptr n = items.Data(index);
        if (n < 0 || n >= qintptr(m_volumes.size()))
            return;
        TVolume* chosen = m_volumes[size_t(n)];
        edtVol->clear();
        // Shown after the edit has finished with the key or click that chose it.
        QTimer::singleShot(0, this, [this, chosen] {
            if (std::find(m_volumes.begin(), m_volumes.end(), chosen) != m_volumes.end())
                PickVolume(chosen);
        });
    };
    edtVol->installEventFilter(this);
}

void TfmBibleView::PopulateVolumePicker(const QString& text, TSuggestionList& items) const
{
    if (text.isEmpty())
        return;
    std::vector<bool> taken(m_volumes.size(), false);
    for (size_t i = 0; i < m_volumes.size(); ++i)
        if (m_volumes[i] && m_volumes[i]->ShortTitle.startsWith(text, Qt::CaseInsensitive)) {
            taken[i] = true;
            items.Add(m_volumes[i]->ShortTitle, qintptr(i));
        }
    for (size_t i = 0; i < m_volumes.size(); ++i) {
        if (!m_volumes[i] || taken[i])
            continue;
        const TVolume* v = m_volumes[i];
        QString display = v->ShortTitle;
        if (v->Description != v->ShortTitle && !v->Description.isEmpty())
            display += QStringLiteral(" (") + v->Description + u')';
        if (display.contains(text, Qt::CaseInsensitive))
            items.Add(display, qintptr(i));
    }
}

void TfmBibleView::PickVolume(TVolume* volume)
{
    if (!volume)
        return;
    // The place stays; only the Bible changes.
    TVsRefArray passage = m_vsRef;
    if (passage.empty())
        passage.push_back(TVsRef{});
    for (TVsRef& r : passage)
        r.Volume = volume;
    if (passage.front().VerseIndex < 1)
        passage.front().VerseIndex = 1;
    ShowVolume(passage, volume, false);
    if (!ReadConfigBool("keep.focus.on.inputbox", "general", false))
        reader->setFocus(Qt::OtherFocusReason);
}

bool TfmBibleView::PickerFocusEvent(QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        AnimatePicker(true);
    else if (e->type() == QEvent::FocusOut)
        AnimatePicker(false);
    else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // Esc ends the search here; it does not reach the window's own Esc handling.
        edtVol->ClosePopup();
        edtVol->clear();
        return true;
    }
    return false;
}

void TfmBibleView::AnimatePicker(bool entering)
{
    // Widens (narrows) a pixel at a time for at most 100 ms, then takes its final width.
    if (!m_pickerTimer) {
        m_pickerTimer = new QTimer(this);
        m_pickerTimer->setInterval(10);
    }
    m_pickerTimer->stop();
    m_pickerTimer->disconnect();
    const int target = entering ? PickerWideWidth : PickerNarrowWidth;
    edtVol->setFixedWidth(entering ? PickerNarrowWidth + 1 : PickerWideWidth - 1);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    connect(m_pickerTimer, &QTimer::timeout, this, [this, target, entering, started] {
        const int w = edtVol->width() + (entering ? 4 : -4);
        const bool done = started->elapsed() >= 100 || (entering ? w >= target : w <= target);
        edtVol->setFixedWidth(done ? target : w);
        if (done)
            m_pickerTimer->stop();
    });
    m_pickerTimer->start();
    QPalette pal = edtVol->palette();
    pal.setColor(QPalette::Base, entering ? QApplication::palette().color(QPalette::Base)
                                          : QApplication::palette().color(QPalette::Light));
    edtVol->setPalette(pal);
    if (QAction* button = edtVol->DropDownButton())
        button->setVisible(!entering);
    if (!entering) {
        edtVol->clear();
        edtVol->ClosePopup();
    }
}
