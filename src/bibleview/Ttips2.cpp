/*
 * Shows a popup beside the pointer with text that callers rendered into a hidden reader, and turns
 * it into a small reader window once the user enters it held open. ShowAt measures the hidden
 * reader, fixes the rectangle and starts a delay; ShowNow then checks the pointer again, shows the
 * window and copies the document into the visible reader. Meanwhile a polling timer runs Watch,
 * which hides the window through HideTip after the pointer leaves. A completed hide drops the key,
 * both documents and the link handler, so new content has to be prepared and rendered again.
 * m_activated separates the passing tip from the reader mode and selects which leaving rule
 * applies.
 */
#include "Ttips2.h"
#include "TDropShadow.h"
#include "zvLanguage.h"
#include "TLangManager.h"

#include <cmath>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include "IBiblePaneHost.h"
#include "ISystemInput.h"
#include "RvBibleUtil.h"
#include "RvBibleUtilView.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "TdataMod.h"
#include "TdataModViews.h"
#include "zvAppContext.h"
#include "zvSettings.h"
#include "zvWindowPos.h"

QPoint Ttips2::CursorPos()
{
    return SystemInput().CursorPos();
}

qint64 Ttips2::Tick()
{
    // Offset so that "500 ms since the last hide" holds at start.
    return SystemInput().Milliseconds() + 1000;
}

// With neither a host nor an active window the result is a null rectangle, which PlacementArea
// takes as invalid and replaces with the screen's work area.
QRect Ttips2::MainWindowRect()
{
    if (const IBiblePaneHost* host = FindService<IBiblePaneHost>())
        return host->MainWindowRect();
    const QWidget* w = QApplication::activeWindow();
    return w ? w->frameGeometry() : QRect();
}

namespace {
constexpr int KeyForgetMs = 500;
// Interval of the pointer check in Watch, so a tip can outstay the pointer by about this long.
constexpr int WatchMs = 250;
} // namespace

Ttips2::Ttips2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Ttips2"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Lifts the popup off the page where a compositor runs; elsewhere its thin frame alone.
    new TDropShadow(this, 8, 75);
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reader->setFrameShape(QFrame::NoFrame);
    // Far above the visible part of the window: this reader only lays out and measures content and
    // is not meant to be seen.
    reader->move(0, -3000);
    reader->resize(450, 100);
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    reader2 = new RvReader(this);
    reader2->setObjectName(QStringLiteral("reader2"));
    reader2->setFrameShape(QFrame::NoFrame);
    lblBottom = new QLabel(QStringLiteral("Press <SHIFT> button and move over the mouse for focus "), this);
    lblBottom->setObjectName(QStringLiteral("lblBottom"));
    lblBottom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBottomDrag = new QLabel(QStringLiteral("Drag here to move window"), this);
    lblBottomDrag->setObjectName(QStringLiteral("lblBottomDrag"));
    lblBottomDrag->setAlignment(Qt::AlignCenter);
    lblBottomDrag->setCursor(Qt::SizeAllCursor);
    lblBottomDrag->hide();
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);
    rows->addWidget(reader2, 1);
    rows->addWidget(lblBottom);
    rows->addWidget(lblBottomDrag);

    reader2->viewport()->installEventFilter(this);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, [this] { ShowNow(); });
    // The key is forgotten once; nothing keeps ticking while nobody asks.
    m_keyTimer = new QTimer(this);
    m_keyTimer->setSingleShot(true);
    connect(m_keyTimer, &QTimer::timeout, this, [this] { ClearContentKey(); });
    m_watchTimer = new QTimer(this);
    m_watchTimer->setInterval(WatchMs);
    connect(m_watchTimer, &QTimer::timeout, this, [this] { Watch(); });
    // Needs reader2 and both labels to exist, since it sets callbacks and event filters on them.
    CreateReaderActions();
    ApplySizeLimits();
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

Ttips2::~Ttips2() = default;

Ttips2* Ttips2::Instance()
{
    return FindService<Ttips2>();
}

bool Ttips2::IsHeldOpen() const
{
    const ISystemInput& input = SystemInput();
    return (input.KeyboardModifiers() & Qt::ShiftModifier) || (input.MouseButtons() & Qt::RightButton);
}

// A held key or button blocks new content only while the window is visible; with nothing on show,
// Shift alone does not stop a new tip. Reader mode blocks it in either case.
bool Ttips2::IsAvailable() const
{
    return !m_activated && !(isVisible() && IsHeldOpen());
}

bool Ttips2::ShowPending() const { return m_showTimer->isActive(); }
bool Ttips2::Watching() const { return m_watchTimer->isActive(); }
bool Ttips2::KeyTimerRunning() const { return m_keyTimer->isActive(); }

// Each call restarts the 500 ms. ShowAt and ShowNow stop the timer, so the key of content that
// gets shown stays until HideTip clears it.
void Ttips2::SetContentKey(int32_t key)
{
    m_contentKey = key;
    m_keyTimer->start(KeyForgetMs);
}

void Ttips2::ClearContentKey()
{
    m_keyTimer->stop();
    m_contentKey = 0;
    ContentModule = nullptr;
    ContentBible = nullptr;
    ContentRange = {};
}

// Must run before rendering and before SetJumpHandler, because it clears both readers and drops
// the handler. While the window is held open it returns without touching anything, so the text
// being read stays.
void Ttips2::PrepareContent(int kind)
{
    if (isVisible() && IsHeldOpen())
        return;
    // One style sheet per kind, copied on first use and then kept, so later preparations reuse it
    // with its hooks in place.
    std::shared_ptr<RvStyleSheet>& style = kind == 0 ? m_bibleStyle : m_topicStyle;
    if (!style) {
        // Private copies: the hooks set here must not reach the panes' sheets.
        style = kind == 0 ? dataMod().CopyBibleStyle() : dataMod().CopyBookStyle();
        style->Hooks.OnDrawTextBack = TdataModViews::DrawTextBack;
        style->Hooks.OnDrawParaBack = [this](QPainter& p, const QRect& r, const RvPart& part, int itemNo,
                                             bool& doDefault) { DrawModuleHeader(p, r, part, itemNo, doDefault); };
        if (kind == 1) {
            style->Hooks.OnDrawCheckpoint = TdataModViews::DrawBookmark;
            style->Hooks.OnDrawStyleText = TdataModViews::rvsDynaDrawStyleText;
        }
    }
    m_jumpHandler = nullptr;
    // Topics show their bookmarks; Bible text has none worth showing.
    reader2->ShowCheckpoints = kind == 1;
    try {
        for (RvReader* r : {reader, reader2}) {
            r->Document().Clear();
            r->Document().SetStyleSheet(style);
        }
    } catch (...) {
        // A reader that cannot be cleared is cleared by the next preparation.
    }
}

QRect Ttips2::PlacementArea(const QPoint& p)
{
    if (ReadConfigBool("restrict.popup.inapp", "general", false)) {
        const QRect main = MainWindowRect();
        if (main.isValid())
            return main;
    }
    QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The fixed rectangle serves only when there is no screen at all.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Works in steps: below right of the pointer, flipped to the other side where it does not fit,
// pulled into the area, snapped, then pushed off the pointer. With p (100,100), content 300 by
// 200, preferred width 450 and area 1920 by 1080 at the origin, x and y start at 110, snap to 115,
// y drops to 100, and the result is (115,100) sized 300 by 215.
QRect Ttips2::PlaceRect(const QPoint& p, int contentWidth, int contentHeight, int preferredWidth, const QRect& area)
{
    // Edges, not sizes: a monitor left of or above the primary one has negative edges.
    const int left = area.left(), top = area.top();
    const int right = area.left() + area.width(), bottom = area.top() + area.height();
    const int w = std::min(contentWidth, preferredWidth);
    int h = std::min(contentHeight, area.height());
    int x = p.x() + 10, y = p.y() + 10;
    // Past the right edge the window goes left of the pointer. For p.x 1800, width 300 and right
    // edge 1920, x goes from 1810 to 1470, which ends 30 pixels before the pointer.
    if (x + w > right)
        x = std::max(left, x - w - 40);
    if (y + h > bottom)
        y = y - h - 40;
    if (y < top)
        y = top;
    // Content about as tall as the area cannot avoid the pointer's row, so it gets the larger of
    // the spaces above and below. In an area from 0 to 1080 with p.y 300, h becomes 780 and y
    // becomes 295.
    if (h > area.height() - 5) {
        h = std::max(p.y() - top, bottom - p.y());
        y = bottom - h - 5;
    }
    if (x < left && x + w > left && x + w <= right)
        x = left;
    // Still outside on one side: the window is laid against the left or the right edge, whichever
    // comparison of distances from the pointer favours.
    if (x < left || x + w > right)
        x = std::abs(p.x() - left) < std::abs(p.x() + w - right) ? left : right - w;
    // A 5 px grid, halves to even.
    x = 5 * int(std::nearbyint((x + 5) / 5.0));
    // Rounds to the nearest 5 and adds 5: 112 gives 115, 113 gives 120.
    y = 5 * int(std::nearbyint((y + 5) / 5.0));
    // The top rises by 15 while the rectangle below grows by 15, so the bottom edge stays and the
    // extra height is gained above.
    y -= 15;
    QRect r(QPoint(x, y), QPoint(x + w, y + h + 15));
    // The edge nearest the pointer is moved 15 pixels beyond it, with ties going left, right, top,
    // bottom. Moving a side edge narrows the window; the top and bottom cases also shift the
    // opposite edge by 15.
    if (r.contains(p)) {
        const int dl = p.x() - r.left(), dr = r.right() - p.x(), dt = p.y() - r.top(), db = r.bottom() - p.y();
        const int nearest = std::min({dl, dr, dt, db});
        if (nearest == dl) {
            r.setLeft(p.x() + 15);
        } else if (nearest == dr) {
            r.setRight(p.x() - 15);
        } else if (nearest == dt) {
            r.setTop(p.y() + 15);
            r.setBottom(r.bottom() + 15);
        } else {
            r.setTop(r.top() - 15);
            r.setBottom(p.y() - 15);
        }
    }
    // The corners above were given as inclusive points, so r is one pixel larger each way; taking
    // differences of the edges restores the intended w and h + 15.
    return QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
}

// Expects the content to be rendered into reader already. It only measures and schedules; the
// visible reader gets the document in ShowNow.
void Ttips2::ShowAt(QWidget* control)
{
    if (!IsAvailable() || Tick() < m_blockUntil)
        return;
    const QPoint p = CursorPos();
    // A repeat from the same control within 2 pixels on both axes is ignored, so a trembling
    // pointer does not restart the delay. After a request at (200,100), (202,102) is dropped and
    // (203,100) counts.
    if (control && control == m_asking && std::abs(p.x() - m_lastRequest.x()) < 3 &&
        std::abs(p.y() - m_lastRequest.y()) < 3)
        return;
    m_keyTimer->stop();
    m_menuOpen = false;
    int w0 = ReadConfigInteger("tips2.width", "general", 450);
    // A width under 150 becomes 200, not 150: a stored 140 gives 200, while 150 is used as it is.
    if (w0 < 150)
        w0 = 200;
    m_showTimer->stop();
    const QRect area = PlacementArea(p);
    m_asking = control;
    reader->resize(std::min(w0, area.width()), reader->height());
    // Before Format, so that blank lines at the end do not add to the measured height.
    RvBibleUtil::DeleteTrailingEmptyLines(reader->Document().Main());
    reader->Format();
    // Pictures standing alone take the popup's width rather than widening it.
    TRvViewOf<RvReader> hidden(*reader);
    if (RvBibleUtil::AutoSizeImages(hidden, ContentModule, 2))
        reader->Format();
    // Never narrower than the hint line under the text, which would otherwise be cut.
    const int contentWidth = std::max(reader->ContentWidth(), lblBottom->sizeHint().width()) + 20;
    const int contentHeight = reader->DocumentHeight() + lblBottom->sizeHint().height();
    m_showPoint = p;
    m_pending = PlaceRect(p, contentWidth, contentHeight, w0, area);
    reader2->Document().Clear();
    reader2->SetPixelsPerInch(ReadConfigInteger("tips.ppi", "general", 96));
    // The height of the laid-out text is known here, so a document taller than the window gets its
    // scroll bar from the start.
    reader2->setVerticalScrollBarPolicy(reader->DocumentHeight() > m_pending.height() ? Qt::ScrollBarAlwaysOn
                                                                                       : Qt::ScrollBarAsNeeded);
    // A first tip waits 450 ms. When one is on show or was hidden less than 500 ms ago, the user
    // is going from target to target and the next follows after 150 ms.
    if (!isVisible() && Tick() - m_lastHide >= 500) {
        m_lastDelay = 450;
    } else {
        // Plain hide() and not HideTip, which would clear the key, the freshly rendered document
        // and the jump handler needed for this showing.
        if (isVisible())
            hide();
        m_lastDelay = 150;
    }
    m_showTimer->start(m_lastDelay);
    m_lastRequest = p;
    m_watchTimer->start();
}

// True while the pointer is within 24 pixels across and 10 down of the show point, still over the
// visible asking control, and not on the popup itself. The QPointer turns null when the control is
// destroyed, which counts as not near.
bool Ttips2::PointerNearShowPoint() const
{
    const QWidget* c = m_asking.data();
    if (!c || !c->isVisible())
        return false;
    const QPoint p = CursorPos();
    if (std::abs(p.x() - m_showPoint.x()) > 24 || std::abs(p.y() - m_showPoint.y()) > 10)
        return false;
    if (!QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).contains(p))
        return false;
    return !(isVisible() && frameGeometry().contains(p));
}

void Ttips2::ShowNow()
{
    m_keyTimer->stop();
    m_showTimer->stop();
    // The first 100 characters decide whether there is something to show; if they are only white
    // space the tip is dropped.
    const QString text = RvPlainText::FromDocument(reader->Document()).left(100).trimmed();
    // Has to be taken before the next line moves m_showPoint to the present pointer position, from
    // which Watch measures afterwards.
    const bool near = PointerNearShowPoint();
    m_showPoint = CursorPos();
    if (!text.isEmpty() && (near || isVisible())) {
        // Limits come before the geometry, since Qt fits the size given to setGeometry into the
        // minimum and maximum in force.
        ApplySizeLimits();
        setGeometry(m_pending);
        show();
        // After show(), because the background and the line breaks depend on the size the layout
        // has given the viewport.
        TransferContent();
        if (!reader2->OnJump)
            reader2->OnJump = [this](RvPart& part, int itemNo, const QByteArray& tag) { Jump(part, itemNo, tag); };
        if (!m_activated) {
            lblBottomDrag->hide();
            lblBottom->show();
        }
        return;
    }
    HideTip(0);
    // Nothing was shown, so this should hardly count as a recent hide. Set back 451 ms, it reaches
    // the 500 ms limit in ShowAt after another 49 ms, and later requests wait the full 450 ms.
    m_lastHide = std::max<qint64>(0, Tick() - 451);
}

void Ttips2::Jump(RvPart& part, int itemNo, const QByteArray& tag)
{
    // A copy: the handler may prepare new content, which drops the stored one.
    if (TJumpHandler handler = m_jumpHandler)
        handler(part, itemNo, tag);
    else
        TdataModViews::readerJump(part, itemNo, tag);
}

void Ttips2::TransferContent()
{
    reader2->Document() = reader->Document();
    // Before UpdateBottomLabels, which derives the hint line's colours from reader2.
    reader2->SetColor(reader->Color());
    ApplyBackground();
    UpdateBottomLabels();
    reader2->Format();
    UpdateWheelStep();
    // Runs after Format because scrolling to an item needs its laid-out position. The anchor is
    // cleared whether or not a checkpoint matched, so it cannot act on the next content.
    if (!PendingAnchor.isEmpty()) {
        RvPart* part = &reader2->Document().Main();
        for (int i = 0; i < part->ItemCount(); ++i)
            if (part->Items[size_t(i)].checkpoint && part->Items[size_t(i)].checkpoint->name == PendingAnchor) {
                reader2->ScrollToItem(part, i, ReadConfigBool("bkv.center.link.target", "general", false));
                break;
            }
        PendingAnchor.clear();
    }
}

void Ttips2::Watch()
{
    if ((SystemInput().MouseButtons() & Qt::LeftButton) || IsHeldOpen())
        return;
    const QPoint p = CursorPos();
    if (m_activated) {
        // Reader mode may begin with the pointer outside the frame, so leaving counts only after a
        // check has found it inside.
        if (!m_entered) {
            m_entered = frameGeometry().contains(p);
            return;
        }
        // A margin of 20 pixels around the frame forgives small slips, and an open context menu
        // may lie outside the window.
        if (!m_menuOpen && !frameGeometry().adjusted(-20, -20, 20, 20).contains(p))
            HideTip(0);
        return;
    }
    if (isVisible()) {
        if (!PointerNearShowPoint())
            HideTip(0);
    } else if (!m_showTimer->isActive()) {
        // Nothing shown and nothing pending: nothing to watch.
        m_watchTimer->stop();
    }
}

// The key and the timers go in any case, so a call with nothing visible cancels a pending showing.
// A window held open keeps its documents and handler, and blockMs takes effect only when the
// window is really hidden.
void Ttips2::HideTip(int blockMs)
{
    ClearContentKey();
    m_watchTimer->stop();
    m_showTimer->stop();
    if (!isVisible() || IsHeldOpen())
        return;
    if (blockMs > 0)
        m_blockUntil = Tick() + blockMs;
    // Starts the 500 ms in which ShowAt uses its short delay.
    m_lastHide = Tick();
    hide();
    if (m_activated)
        GiveBackActivation();
    m_activated = false;
    m_entered = false;
    reader->Document().Clear();
    reader2->Document().Clear();
    reader2->Format();
    // A pane that filled the window may go away; its handler must not outlive the showing.
    reader2->OnJump = nullptr;
    m_jumpHandler = nullptr;
}

// The second condition is met only from ShowNow until the hide, so a handler set while content is
// being prepared does not count yet.
bool Ttips2::HasJumpHandler() const
{
    return bool(m_jumpHandler) && bool(reader2->OnJump);
}

// Climbs from the asking control to the window that holds it; if the control is gone, nothing is
// activated.
void Ttips2::GiveBackActivation()
{
    for (QWidget* w = m_asking.data(); w; w = w->parentWidget())
        if (w->isWindow() && w != this) {
            w->activateWindow();
            return;
        }
}

void Ttips2::ActivateTip()
{
    // Without text there is nothing to read, so focus returns to the asking window and the tip
    // stays out of reader mode.
    if (reader2->Document().IsEmpty()) {
        GiveBackActivation();
        return;
    }
    m_activated = true;
    m_entered = false;
    raise();
    m_watchTimer->start();
    // The active state is part of the background's cache key, so the gradient may change with
    // activation.
    ApplyBackground();
    reader2->Format();
    lblBottom->hide();
    lblBottomDrag->show();
    UpdateBottomLabels();
}

void Ttips2::ForgetControl(QWidget* control)
{
    if (m_asking == control) {
        // Cleared before hiding, so that GiveBackActivation does not walk up from a control that
        // is going away.
        m_asking = nullptr;
        HideTip(0);
    }
}

bool Ttips2::eventFilter(QObject* watched, QEvent* e)
{
    // Moves, sizing, zoom and the menu come first; what FrameMouseEvent consumes does not reach
    // the code below.
    if (FrameMouseEvent(watched, e))
        return true;
    // Moving onto the shown text: with the window held open it becomes a reader, else
    // it gets out of the way.
    if (e->type() == QEvent::MouseMove && watched == reader2->viewport() && !isActiveWindow()) {
        if (IsHeldOpen())
            ActivateTip();
        else if (!m_activated)
            HideTip(0);
    }
    return QWidget::eventFilter(watched, e);
}

bool Ttips2::event(QEvent* e)
{
    // The window becomes a reader only when the user moves into it holding it open;
    // an activation that the window system gives a freshly shown window does not count.
    if (e->type() == QEvent::WindowActivate && !m_activated && isVisible() && IsHeldOpen())
        ActivateTip();
    else if (e->type() == QEvent::WindowDeactivate && m_activated)
        HideTip(0);
    // The cached backgrounds are made of the palette's colours: a new palette or skin
    // makes them stale.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange
        || e->type() == QEvent::StyleChange) {
        // The cache key holds no palette, so without this ApplyBackground would get the old
        // picture back.
        ClearBackgroundCache();
        if (isVisible())
            ApplyBackground();
    }
    return QWidget::event(e);
}
