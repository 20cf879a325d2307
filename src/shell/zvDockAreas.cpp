/*
 * Builds the main window's docks once, in the constructor, and from then on reacts to callbacks: a
 * resized side dock, a panel asking to dock, a toolbar turning upright, a right click. The free
 * functions in TDockInfo reach the docks by kind number through g_current, so they work without a
 * TDockAreas at hand. The resize handlers turn the visible dock sizes into panel limits and store
 * the room needed in m_sideMinimum, which UpdateMinimumSize then merges with the layout's own
 * minimum. WatchPanel and WatchToolbar must be called for each panel or toolbar that is to be
 * followed.
 */
#include "zvDockAreas.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include "DockMultiDock.h"
#include "DockToolbars.h"
#include "TTbxDockablePanelEx.h"
#include "WindowUtils.h"
#include "zvDockGuide.h"
#include "zvPanelPositions.h"

namespace {
// Becomes null by itself when the area is destroyed, after which GetDock returns null and
// DockCount 0.
QPointer<TDockAreas> g_current;
constexpr int KeepFree = 80;
constexpr int EmptyStrip = 100;

// A rectangle from the edges left, top, right and bottom (right and bottom exclusive).
QRect Edges(int l, int t, int r, int b)
{
    // QRect takes a width and height, and its own right() and bottom() are one less than the
    // exclusive edges used here. Edges(10, 20, 110, 70) gives 100 x 50 pixels.
    return QRect(l, t, r - l, b - t);
}

QRect ScreenRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

int ShownHeight(const QWidget* w)
{
    // isVisibleTo asks whether the widget would show along with its window, so the height also
    // counts while the window itself is still hidden.
    return w->isVisibleTo(w->window()) ? w->height() : 0;
}

// Limits the panels standing in the dock. A negative maximum leaves that dimension alone, so each
// resize handler changes only its own.
void LimitPanels(TMultiDock* dock, int maxWidth, int maxHeight)
{
    for (TDockablePanel* p : dock->Panels()) {
        // A listed panel whose current dock is not this one gets 0 instead of the limit. Docked
        // panels get at least 1, so a window too small for its docks never turns a limit into that
        // 0.
        const bool docked = p->CurrentDock() == dock;
        if (maxWidth >= 0)
            p->SetMaxClientWidth(docked ? std::max(1, maxWidth) : 0);
        if (maxHeight >= 0)
            p->SetMaxClientHeight(docked ? std::max(1, maxHeight) : 0);
    }
}
}

namespace TDockInfo {
TMultiDock* GetDock(int kind)
{
    return g_current ? g_current->Dock(kind) : nullptr;
}

int DockCount(int kind)
{
    TMultiDock* dock = GetDock(kind);
    return dock ? int(dock->VisiblePanels().size()) : 0;
}

int KindOf(const TMultiDock* dock)
{
    // The test for a null dock matters: without dock areas GetDock returns null for kind 0 too,
    // and a null dock would otherwise be reported as the left one.
    for (int kind = 0; dock && kind < DockKindCount; ++kind)
        if (GetDock(kind) == dock)
            return kind;
    return -1;
}

QByteArray DockCaptionKey(int kind)
{
    // The order must match the kind numbers in TDockAreas::Dock.
    static const char* const keys[DockKindCount] = {"rc_wctx_dock_left", "rc_wctx_dock_right", "rc_wctx_dock_top",
                                                     "rc_wctx_dock_bottom", "rc_wctx_dock_middle"};
    return kind >= 0 && kind < DockKindCount ? QByteArray(keys[kind]) : QByteArray();
}

void GetDropRect(int kind, int index, QRect& rect)
{
    TMultiDock* dock = GetDock(kind);
    // Without a dock the caller's rect stays as it was, so callers should pass one that is already
    // initialised.
    if (!dock)
        return;
    const QList<TDockablePanel*> panels = dock->VisiblePanels();
    const bool vertical = kind == 0 || kind == 1 || kind == 4;
    if (!panels.isEmpty()) {
        // An index at or past the end means behind the last panel. The index must not be negative,
        // because at() requires a valid position.
        const bool before = index < panels.size();
        const QRect r = ScreenRect(before ? panels.at(index) : panels.last());
        const int l = r.x(), t = r.y(), right = r.x() + r.width(), b = r.y() + r.height();
        // For a stacked panel between y 100 and 300, landing before it gives 100 to 200 and
        // landing behind it gives 200 to 300. Rows split the width in the same way.
        if (vertical)
            rect = before ? Edges(l, t, right, (t + b) / 2) : Edges(l, (t + b) / 2, right, b);
        else
            rect = before ? Edges(l, t, (l + right) / 2, b) : Edges((l + right) / 2, t, right, b);
        return;
    }
    QMainWindow* window = g_current->Window();
    QWidget* middle = g_current->pnlBibleMain;
    if (kind == 4) {
        rect = ScreenRect(middle);
        return;
    }
    // Strips for empty docks are first worked out in window coordinates. Their vertical extent
    // comes from the middle panel, so they stay clear of the toolbars above it. In a window 1000
    // wide the right strip runs from x 900 to 1000.
    const int top = middle->mapTo(window, QPoint(0, 0)).y();
    const int bottom = top + middle->height();
    const int width = window->width();
    QRect client;
    switch (kind) {
    case 0:
        client = Edges(0, top, EmptyStrip, bottom);
        break;
    case 1:
        client = Edges(width - EmptyStrip, top, width, bottom);
        break;
    case 2:
        client = Edges(0, top, width, top + EmptyStrip);
        break;
    default:
        client = Edges(0, bottom - EmptyStrip, width, bottom);
        break;
    }
    // Moves the strip from window to screen coordinates, which the other branches get from
    // ScreenRect.
    rect = client.translated(window->mapToGlobal(QPoint(0, 0)));
}
}

TDockAreas::TDockAreas(QMainWindow* window) : QObject(window), m_window(window)
{
    g_current = this;
    // m_sideMinimum is still an invalid size of -1 x -1 here, so the lower bounds in
    // UpdateMinimumSize decide together with the layout.
    UpdateMinimumSize();
    BuildToolbarDocks();
    BuildMultiDocks();
    // statusBar() creates the bar if the window has none yet.
    stBar = window->statusBar();
    stBar->setObjectName(QStringLiteral("stBar"));

    actShowHideDockCaptions = new QAction(QStringLiteral("Show/hide windows captions"), window);
    actShowHideDockCaptions->setObjectName(QStringLiteral("actShowHideDockCaptions"));
    actShowHideDockCaptions->setCheckable(true);
    actShowHideDockCaptions->setChecked(true);
    actShowHideDockCaptions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    // Adding the action to the window keeps its shortcut working even when no menu or toolbar
    // holds it.
    window->addAction(actShowHideDockCaptions);
    // triggered fires on a user's activation but not on setChecked, so code that only sets the
    // check mark must call actShowHideDockCaptionsExecute itself.
    connect(actShowHideDockCaptions, &QAction::triggered, this, [this] { actShowHideDockCaptionsExecute(); });

    window->installEventFilter(this);
}

TDockAreas::~TDockAreas()
{
    // The pointer is cleared only in the QObject destructor, so it still names this object here.
    // If a newer area has taken over, its guide is left alone.
    if (g_current == this)
        TfrmDockGuide::HideGuide();
}

TDockAreas* TDockAreas::Current()
{
    return g_current;
}

void TDockAreas::BuildToolbarDocks()
{
    dckTop = new TToolbarAreaDock(m_window, Qt::TopToolBarArea, QStringLiteral("dckTop"));
    TBXDock2 = new TToolbarAreaDock(m_window, Qt::LeftToolBarArea, QStringLiteral("TBXDock2"));
    TBXDock3 = new TToolbarAreaDock(m_window, Qt::RightToolBarArea, QStringLiteral("TBXDock3"));
    dckBottom = new TToolbarAreaDock(m_window, Qt::BottomToolBarArea, QStringLiteral("dckBottom"));
}

void TDockAreas::BuildMultiDocks()
{
    // The rows run the full width; the columns stand between them.
    m_window->setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
    m_window->setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
    m_window->setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    m_window->setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    m_window->setDockNestingEnabled(false);

    mdckTop = new TMultiDock(QStringLiteral("mdckTop"), Qt::Horizontal, m_window);
    mdckTop->AttachToMainWindow(m_window, Qt::TopDockWidgetArea);
    mdckLeft = new TMultiDock(QStringLiteral("mdckLeft"), Qt::Vertical, m_window);
    mdckLeft->AttachToMainWindow(m_window, Qt::LeftDockWidgetArea);
    mdckRight = new TMultiDock(QStringLiteral("mdckRight"), Qt::Vertical, m_window);
    mdckRight->AttachToMainWindow(m_window, Qt::RightDockWidgetArea);
    mdckBottom = new TMultiDock(QStringLiteral("mdckBottom"), Qt::Horizontal, m_window);
    mdckBottom->AttachToMainWindow(m_window, Qt::BottomDockWidgetArea);

    pnlBibleMain = new QWidget(m_window);
    pnlBibleMain->setObjectName(QStringLiteral("pnlBibleMain"));
    auto* layout = new QHBoxLayout(pnlBibleMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbxdckBkm = new TToolbarPanelDock(QStringLiteral("tbxdckBkm"), Qt::Vertical, pnlBibleMain);
    layout->addWidget(tbxdckBkm);
    mdckMain = new TMultiDock(QStringLiteral("mdckMain"), Qt::Vertical, pnlBibleMain);
    // The stretch of 1 gives the middle dock the width that the bookmarks dock leaves over.
    layout->addWidget(mdckMain, 1);
    m_window->setCentralWidget(pnlBibleMain);

    for (int kind = 0; kind < TDockInfo::DockKindCount; ++kind) {
        TMultiDock* dock = Dock(kind);
        if (kind < 4)
            dock->EmptyDropRect = [kind] {
                QRect r;
                TDockInfo::GetDropRect(kind, 0, r);
                return r;
            };
        // The middle dock has its own, stricter test; the other four share one.
        dock->OnRequestDock = [this, kind](TMultiDock* d, TDockablePanel* p, const QPoint& at, bool& accept) {
            if (kind == 4)
                mdckMainRequestDock(d, p, at, accept);
            else
                mdckLeftRequestDock(d, p, at, accept);
        };
    }
    // Both columns share a handler because the limit of each depends on the width of the other.
    mdckLeft->OnResize = [this](TMultiDock* d) { VerticaldockResize(d); };
    mdckRight->OnResize = [this](TMultiDock* d) { VerticaldockResize(d); };
    mdckBottom->OnResize = [this](TMultiDock* d) { HorizontalDockResize(d); };
}

TMultiDock* TDockAreas::Dock(int kind) const
{
    switch (kind) {
    case 0:
        return mdckLeft;
    case 1:
        return mdckRight;
    case 2:
        return mdckTop;
    case 3:
        return mdckBottom;
    case 4:
        return mdckMain;
    }
    return nullptr;
}

void TDockAreas::WatchPanel(TDockablePanel* panel)
{
    panel->OnDockChanged = [this](TDockablePanel* p) { GeneralDockChanged(p); };
}

void TDockAreas::WatchToolbar(QToolBar* toolbar)
{
    // The name is read once, at wiring time, so it must be set before this call and a later change
    // has no effect.
    const QString name = toolbar->objectName();
    // The signal comes only when the orientation changes, so a move from the left dock to the
    // right one leaves the display mode as it is.
    connect(toolbar, &QToolBar::orientationChanged, this, [this, toolbar, name](Qt::Orientation o) {
        if (name == QStringLiteral("tlbxMainMenu"))
            tlbxMainMenuDockChanging(toolbar, o == Qt::Vertical);
        else if (name == QStringLiteral("tlbxApp") || name == QStringLiteral("tlbxFmt")
                 || name == QStringLiteral("tlbxFormat"))
            tlbxAppDockChanging(toolbar, o == Qt::Vertical);
    });
}

// Works out both columns together, whichever was resized. With a window 1000 wide, left 200 and
// right 300, the left panels may grow to 620 and the right ones to 720, and the minimum width
// becomes 580.
void TDockAreas::VerticaldockResize(TMultiDock*)
{
    const int left = mdckLeft->VisibleWidth();
    const int right = mdckRight->VisibleWidth();
    const int width = m_window->width();
    LimitPanels(mdckLeft, width - right - KeepFree, -1);
    LimitPanels(mdckRight, width - left - KeepFree, -1);
    m_sideMinimum.setWidth(left + right + KeepFree);
    UpdateMinimumSize();
}

// The same for the rows, less toolbars and status bar. With height 800, top 100, bottom 150,
// toolbars 30 and status bar 20, the limits are 520 for the top and 570 for the bottom, and the
// minimum height is 380.
void TDockAreas::HorizontalDockResize(TMultiDock*)
{
    const int top = mdckTop->VisibleHeight();
    const int bottom = mdckBottom->VisibleHeight();
    const int toolbars = dckTop->Extent();
    const int status = ShownHeight(stBar);
    const int height = m_window->height();
    LimitPanels(mdckTop, -1, height - bottom - toolbars - status - KeepFree);
    LimitPanels(mdckBottom, -1, height - top - toolbars - status - KeepFree);
    m_sideMinimum.setHeight(top + bottom + KeepFree + toolbars + status);
    UpdateMinimumSize();
}

void TDockAreas::UpdateMinimumSize()
{
    // A size given to the window replaces its layout's minimum, so the layout's own
    // (every shown pane at its smallest, the toolbars and the status bar) is taken in:
    // below it the panes would be pushed over each other and out of the window.
    QSize wanted = m_sideMinimum.expandedTo(QSize(84, 160));
    if (QLayout* layout = m_window->layout())
        wanted = wanted.expandedTo(layout->totalMinimumSize());
    // This runs on every layout request of the window, so an unchanged size is not set again.
    if (wanted != m_window->minimumSize())
        m_window->setMinimumSize(wanted);
}

void TDockAreas::GeneralDockChanged(QObject* sender)
{
    auto* panel = qobject_cast<TTbxDockablePanelEx*>(sender);
    if (!panel)
        return;
    // The old limits were computed for the dock the panel has left; the resize handlers set new
    // ones.
    panel->SetMaxClientWidth(0);
    panel->SetMaxClientHeight(0);
    panel->SetResizable(panel->CurrentDock() != mdckMain);
    // A floating panel keeps its caption whatever the action says.
    panel->SetCaptionVisible(panel->Floating() || actShowHideDockCaptions->isChecked());
    // The status bar stays the lowest line by the window's own layout.
}

void TDockAreas::BibleTreePanelDockedResizing(TDockablePanel* panel, Qt::Orientation direction, bool& allow)
{
    // Only vertical resizing in the middle dock is refused.
    allow = !(direction == Qt::Vertical && panel->CurrentDock() == mdckMain);
}

void TDockAreas::mdckLeftRequestDock(TMultiDock*, TDockablePanel* panel, const QPoint&, bool& accept)
{
    // Overwrites whatever the caller passed in; the cursor position plays no part.
    accept = panel->DockMode() != dmCannotFloat;
}

void TDockAreas::mdckMainRequestDock(TMultiDock*, TDockablePanel* panel, const QPoint& cursor, bool& accept)
{
    // A floating panel is judged by the cursor alone, while a docked one keeps the caller's
    // answer. CanDockTo can then only turn a yes into a no.
    if (panel->Floating()) {
        // Only the central part counts, so that a panel meant for a side column does
        // not land in the middle by a few pixels.
        const QRect r = ScreenRect(pnlBibleMain);
        // An eighth is cut from each side: a middle of 800 x 400 accepts the cursor from 100 to
        // 700 across and 50 to 350 down.
        const int dx = r.width() / 8, dy = r.height() / 8;
        const QRect inner = Edges(r.x() + dx, r.y() + dy, r.x() + r.width() - dx, r.y() + r.height() - dy);
        accept = inner.contains(cursor);
    }
    accept = accept && CanDockTo(panel, mdckMain);
}

void TDockAreas::tlbxMainMenuDockChanging(QToolBar* toolbar, bool upright)
{
    SetToolbarDisplayMode(toolbar, upright ? tbdmImageAboveCaption : tbdmSelectiveCaption);
}

void TDockAreas::tlbxAppDockChanging(QToolBar* toolbar, bool upright)
{
    SetToolbarDisplayMode(toolbar, upright ? tbdmImageOnly : tbdmSelectiveCaption);
}

void TDockAreas::dckTopMouseDown(const QPoint& globalPos)
{
    // The previous menu goes first, even if no new one follows, and ContextPopup then returns
    // null.
    delete m_contextPopup.data();
    if (!ViewToolbarsMenu)
        return;
    m_contextPopup = new QMenu(m_window);
    // The menu must survive closing, since ContextPopup also hands out the last one opened.
    m_contextPopup->setAttribute(Qt::WA_DeleteOnClose, false);
    // The same commands as the View menu's "Toolbars" submenu.
    m_contextPopup->addActions(ViewToolbarsMenu->actions());
    m_contextPopup->popup(globalPos + QPoint(0, 5));
}

QMenu* TDockAreas::ContextPopup() const
{
    return m_contextPopup;
}

void TDockAreas::actShowHideDockCaptionsExecute()
{
    // While a layout is being applied, redrawing is left untouched here.
    const bool lock = !(ApplyingLayout && ApplyingLayout());
    if (lock)
        Utils::LockRedraw(m_window, true);
    // Unlocks in its destructor, so redrawing resumes on every way out, including an exception.
    struct TUnlock {
        QMainWindow* window;
        bool lock;
        ~TUnlock()
        {
            if (lock)
                Utils::LockRedraw(window, false);
        }
    } unlock{m_window, lock};
    const bool show = actShowHideDockCaptions->isChecked();
    const QList<TTbxDockablePanelEx*> panels = FamilyPanels ? FamilyPanels() : QList<TTbxDockablePanelEx*>();
    for (TTbxDockablePanelEx* p : panels) {
        // A floating panel only records the choice for its next docking; a docked one changes at
        // once.
        if (p->Floating())
            p->SetShowCaptionWhenDocked(show);
        else if (p->CurrentDock())
            p->SetCaptionVisible(show);
        p->repaint();
    }
    if (BibleTreePanel && !BibleTreePanel->Floating())
        BibleTreePanel->SetShowCaptionWhenDocked(show);
}

bool TDockAreas::OverToolbars(const QPoint& windowPos) const
{
    QWidget* child = m_window->childAt(windowPos);
    if (!child)
        return true;  // the window's own ground: toolbar areas and separators
    // childAt returns the innermost widget, such as a button, so the search climbs through its
    // parents.
    for (QWidget* w = child; w && w != m_window; w = w->parentWidget())
        if (qobject_cast<QToolBar*>(w) || dynamic_cast<TToolbarDock*>(w))
            return true;
    return false;
}

bool TDockAreas::eventFilter(QObject* watched, QEvent* e)
{
    // A pane shown, hidden, docked or grown in its smallest size changes the window's.
    if (watched == m_window && e->type() == QEvent::LayoutRequest)
        UpdateMinimumSize();
    if (watched == m_window && e->type() == QEvent::ContextMenu) {
        auto* c = static_cast<QContextMenuEvent*>(e);
        // Context menus opened from the keyboard pass through to the normal handling.
        if (c->reason() == QContextMenuEvent::Mouse && OverToolbars(c->pos())) {
            dckTopMouseDown(c->globalPos());
            // Consuming the event keeps the window from also opening its own context menu.
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}
