/*
 * Moves a panel between three states: docked in a TMultiDock, floating in its own window, or
 * unplaced and hidden. DockInto and SetFloating both pass through LeaveHost before they enter the
 * new host, then refresh the caption bar and report through OnDockChanged. The visibility asked
 * for is kept apart from the one applied. Caption mouse events run a drag: the press records the
 * grab point, moves float the panel and update the guide, and the release looks for a dock that
 * accepts it.
 */
#include "DockPanel.h"
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include "DockCaptionBar.h"
#include "DockFloatingWindow.h"
#include "DockMultiDock.h"
#include "IDockGuide.h"
#include "zvAppContext.h"

namespace {
QList<TDockablePanel*>& LivePanels()
{
    static QList<TDockablePanel*> panels;
    return panels;
}
}

TDockablePanel::TDockablePanel(QWidget* owner) : QWidget(owner), m_owner(owner)
{
    LivePanels().append(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_caption = new TDockCaptionBar(this);
    m_layout->addWidget(m_caption);
    ApplyVisibility(false);
    // A panel left without a dock by a dock that went away goes with its form.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            if (!parent())
                delete this;
        });
}

TDockablePanel::~TDockablePanel()
{
    LivePanels().removeAll(this);
    if (m_dock)
        m_dock->RemovePanel(this);
    // SetPanel(nullptr) comes first, so that the window, deleted later from the event loop, no
    // longer refers to the panel.
    if (m_floatWindow) {
        m_floatWindow->SetPanel(nullptr);
        m_floatWindow->deleteLater();
    }
}

QList<TDockablePanel*> TDockablePanel::AllPanels()
{
    return LivePanels();
}

QString TDockablePanel::Caption() const
{
    return m_caption->Label()->text();
}

void TDockablePanel::SetCaption(const QString& caption)
{
    m_caption->Label()->setText(caption);
    m_caption->Label()->update();
}

void TDockablePanel::SetContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    if (content) {
        content->setParent(this);
        m_layout->addWidget(content, 1);
        content->show();
    }
}

void TDockablePanel::SetShowCaptionWhenDocked(bool show)
{
    m_showCaptionWhenDocked = show;
    UpdateCaptionBar();
}

void TDockablePanel::SetCaptionBarVisible(bool visible)
{
    m_caption->setVisible(visible);
}

void TDockablePanel::UpdateCaptionBar()
{
    m_caption->setVisible(m_floating || m_showCaptionWhenDocked);
}

void TDockablePanel::ApplyVisibility(bool visible)
{
    m_applying = true;
    QWidget::setVisible(visible);
    m_applying = false;
}

// Handles requests from outside. The wish is stored even when the panel has no place yet, and
// SetFloating applies it later. Calls that arrive while ApplyVisibility runs go straight to
// QWidget and leave the wish alone.
void TDockablePanel::setVisible(bool visible)
{
    if (m_applying)
        return QWidget::setVisible(visible);
    m_wantVisible = visible;
    ApplyVisibility(visible && Placed());
    if (m_floating && m_floatWindow)
        m_floatWindow->setVisible(visible);
    if (m_dock)
        m_dock->PanelVisibilityChanged();
}

void TDockablePanel::Detach()
{
    // Out of the list of panels too: a layout applied before the deletion would otherwise
    // find a panel of the same name and dock the dying one again.
    LivePanels().removeAll(this);
    LeaveHost();
    QWidget::setVisible(false);
}

// Does nothing when the panel is in neither a dock nor a window. The host fields are cleared
// before the host is touched, so that resize and geometry events set off by the removal are not
// recorded as the panel's sizes. The emptied window is kept, hidden, for the next SetFloating.
void TDockablePanel::LeaveHost()
{
    if (m_dock) {
        TMultiDock* dock = m_dock;
        m_dock = nullptr;
        dock->RemovePanel(this);
    }
    if (m_floating) {
        m_floating = false;
        ApplyVisibility(false);
        if (m_floatWindow) {
            m_floatWindow->SetPanel(nullptr);
            m_floatWindow->hide();
        }
        // A panel left as a child of the floating window would be deleted with it.
        setParent(m_owner);
    }
}

void TDockablePanel::SetCurrentDock(TMultiDock* dock)
{
    if (dock)
        DockInto(dock, m_row, m_pos);
    else
        SetFloating(true);
}

void TDockablePanel::DockInto(TMultiDock* dock, int row, int pos)
{
    if (!dock)
        return SetFloating(true);
    LeaveHost();
    // Row and position must be set before AddPanel, which finds the place by comparing them with
    // those of the panels already there.
    m_row = row;
    m_pos = pos;
    m_dock = dock;
    m_lastDock = dock;
    m_lastDockName = dock->objectName();
    dock->AddPanel(this);
    UpdateCaptionBar();
    DockChanged();
}

TMultiDock* TDockablePanel::CurrentDock() const
{
    return m_dock;
}

TMultiDock* TDockablePanel::LastDock() const
{
    return m_lastDock;
}

TDockFloatingWindow* TDockablePanel::FloatingWindow() const
{
    return m_floatWindow;
}

void TDockablePanel::SetDefaultDock(TMultiDock* dock)
{
    m_defaultDock = dock;
}

QString TDockablePanel::LastDockName() const
{
    return m_lastDock ? m_lastDock->objectName() : m_lastDockName;
}

// The remembered dock is kept only while its name matches, ignoring case: with a last dock named
// Left, setting left keeps the pointer, while setting Right drops it and LastDockName falls back
// to the stored name.
void TDockablePanel::SetLastDockName(const QString& name)
{
    m_lastDockName = name;
    if (m_lastDock && m_lastDock->objectName().compare(name, Qt::CaseInsensitive) != 0)
        m_lastDock = nullptr;
}

TMultiDock* TDockablePanel::DefaultDock() const
{
    return m_defaultDock ? m_defaultDock : m_lastDock;
}

void TDockablePanel::SetDockRow(int row)
{
    m_row = row;
    if (m_dock)
        DockInto(m_dock, row, DockPos());
}

int TDockablePanel::DockPos() const
{
    return m_dock ? m_dock->PosOf(this) : m_pos;
}

void TDockablePanel::SetDockPos(int pos)
{
    m_pos = pos;
    if (m_dock)
        DockInto(m_dock, m_row, pos);
}

void TDockablePanel::SetFloating(bool floating)
{
    if (floating == m_floating)
        return;
    // Without a default or last dock the panel stays afloat. Otherwise DockInto clears m_floating
    // by way of LeaveHost.
    if (!floating) {
        if (TMultiDock* dock = DefaultDock())
            DockInto(dock, m_row, m_pos);
        return;
    }
    if (m_dockMode == dmCannotFloat)
        return;
    LeaveHost();
    if (!m_floatWindow)
        m_floatWindow = CreateFloatingWindow();
    m_floatWindow->SetPanel(this);
    // Set only after SetPanel: until then FloatingGeometryChanged ignores reports, so the stored
    // position and size are intact for Place.
    m_floating = true;
    m_floatWindow->Place(QRect(m_floatPos, m_floatSize));
    m_floatPos = m_floatWindow->pos();
    ApplyVisibility(m_wantVisible);
    m_floatWindow->setVisible(m_wantVisible);
    UpdateCaptionBar();
    DockChanged();
}

TDockFloatingWindow* TDockablePanel::CreateFloatingWindow()
{
    return new TDockFloatingWindow(this, m_owner);
}

void TDockablePanel::SetFloatingPosition(const QPoint& pos)
{
    m_floatPos = pos;
    if (m_floating && m_floatWindow) {
        m_floatWindow->MoveTo(pos);
        m_floatPos = m_floatWindow->pos();
    }
}

void TDockablePanel::SetFloatingSize(const QSize& size)
{
    m_floatSize = size;
    if (m_floating && m_floatWindow)
        m_floatWindow->Place(QRect(m_floatPos, size));
}

void TDockablePanel::FloatingGeometryChanged(const QRect& geometry)
{
    if (!m_floating)
        return;
    m_floatPos = geometry.topLeft();
    m_floatSize = geometry.size();
}

void TDockablePanel::SetDockedWidth(int width)
{
    m_dockedSize.setWidth(width);
    if (m_dock)
        m_dock->ApplyPanelSize(this);
}

void TDockablePanel::SetDockedHeight(int height)
{
    m_dockedSize.setHeight(height);
    if (m_dock)
        m_dock->ApplyPanelSize(this);
}

void TDockablePanel::SetResizable(bool resizable)
{
    m_resizable = resizable;
    if (m_dock)
        m_dock->UpdateHandles();
}

void TDockablePanel::SetMaxClientWidth(int width)
{
    setMaximumWidth(width > 0 ? width : QWIDGETSIZE_MAX);
}

void TDockablePanel::SetMaxClientHeight(int height)
{
    setMaximumHeight(height > 0 ? height : QWIDGETSIZE_MAX);
}

// UpdateHandles asks this of the panels on both sides of a handle. The handler can refuse a resize
// but cannot allow one that m_resizable rules out, as it is not called then.
bool TDockablePanel::AllowsDockedResize(Qt::Orientation direction)
{
    bool allow = m_resizable;
    if (allow && OnDockedResizing)
        OnDockedResizing(this, direction, allow);
    return allow;
}

// Closing only hides: the panel keeps its dock or window, and hide() records the wish through
// setVisible. Returns false, with the panel still showing, when OnCloseQuery refuses.
bool TDockablePanel::CloseDockable()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return false;
    hide();
    if (OnClose)
        OnClose(this);
    return true;
}

void TDockablePanel::DockChanged()
{
    if (OnDockChanged)
        OnDockChanged(this);
}

void TDockablePanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The user's resizing of a docked panel is its docked size from now on.
    if (m_dock && isVisible() && m_dock->TracksSizes())
        m_dockedSize = size();
}

void TDockablePanel::closeEvent(QCloseEvent* e)
{
    e->ignore();
    CloseDockable();
}

void TDockablePanel::mousePressEvent(QMouseEvent* e)
{
    MouseActivate();
    QWidget::mousePressEvent(e);
}

void TDockablePanel::CaptionDblClick()
{
    if (m_floating)
        SetFloating(false);
    else if (m_dock)
        SetFloating(true);
}

void TDockablePanel::CaptionMousePress(QMouseEvent* e)
{
    MouseActivate();
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressGlobal = e->globalPosition().toPoint();
    const QPoint origin = m_floating && m_floatWindow ? m_floatWindow->pos() : mapToGlobal(QPoint(0, 0));
    // Subtracting this from later cursor positions keeps the grabbed point under the cursor. A
    // press at (510, 305) on a window at (500, 300) gives (10, 5), so a move to (600, 400) puts
    // the window at (590, 395).
    m_grabOffset = m_pressGlobal - origin;
}

void TDockablePanel::CaptionMouseMove(QMouseEvent* e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint g = e->globalPosition().toPoint();
    if (!m_dragging) {
        if ((g - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        BeginDrag(g);
    }
    if (m_floating && m_floatWindow)
        m_floatWindow->MoveTo(g - m_grabOffset);
    // The dock guide shows where the panel would land.
    if (IDockGuide* guide = FindService<IDockGuide>()) {
        int index = 0;
        TMultiDock* target = FindDropTarget(g, &index);
        guide->ShowDropTarget(target, index);
    }
}

void TDockablePanel::CaptionMouseRelease(QMouseEvent* e)
{
    const bool dragging = m_dragging;
    m_pressed = m_dragging = false;
    if (QWidget::mouseGrabber() == m_caption)
        m_caption->releaseMouse();
    if (dragging && e->button() == Qt::LeftButton)
        EndDrag(e->globalPosition().toPoint());
}

// A panel that may not float stays in its dock during the drag and moves only at the drop.
void TDockablePanel::BeginDrag(const QPoint& globalPos)
{
    m_dragging = true;
    if (m_floating || !m_dock || m_dockMode == dmCannotFloat)
        return;
    // The panel leaves its dock at its floating size, still under the cursor.
    if (m_grabOffset.x() >= m_floatSize.width())
        m_grabOffset.setX(m_floatSize.width() / 2);
    // Must precede SetFloating, which places the window at m_floatPos. With a floating width of
    // 200, a grab 350 pixels in has just been changed to 100.
    m_floatPos = globalPos - m_grabOffset;
    SetFloating(true);
    // The caption now sits in another window; the explicit grab keeps the moves and the release
    // coming to it.
    if (m_caption->isVisible())
        m_caption->grabMouse();
}

void TDockablePanel::EndDrag(const QPoint& globalPos)
{
    if (IDockGuide* guide = FindService<IDockGuide>())
        guide->HideGuide();
    int index = 0;
    TMultiDock* target = FindDropTarget(globalPos, &index);
    if (!target)
        return;
    // Worked out before DockInto changes the dock's panels. Index 0 gives -1, ahead of offset 0;
    // with row 0 panels at 0 and 105, index 1 gives 1, which sorts between them.
    const int pos = target->PositionFor(index);
    if (m_floating)
        m_dockedSize = m_floatSize;
    DockInto(target, 0, pos);
}

// Returns the dock that would take a drop at the point, or null, and writes index only when there
// is one. CaptionMouseMove calls it too while a guide is present, so OnRequestDock may be asked
// many times in one drag.
TMultiDock* TDockablePanel::FindDropTarget(const QPoint& globalPos, int* index)
{
    if (!(m_supportedDocks & dkMultiDock))
        return nullptr;
    // The smallest area under the cursor is the one meant: a strip where an empty
    // side column would appear lies over the middle, a pane's own dock inside it.
    QList<std::pair<qint64, TMultiDock*>> candidates;
    for (TMultiDock* dock : TMultiDock::DocksOf(m_owner)) {
        const QRect area = dock->DropRect();
        // A dock inside the panel's own pane can never hold the panel.
        if (!isAncestorOf(dock) && area.contains(globalPos))
            candidates.append({qint64(area.width()) * area.height(), dock});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Smallest first: a strip of 40 by 600 (24000) is tried before a middle of 800 by 600
    // (480000). When a handler refuses, the next candidate gets its turn.
    for (const auto& [size, dock] : candidates) {
        bool accept = true;
        if (dock->OnRequestDock)
            dock->OnRequestDock(dock, this, globalPos, accept);
        if (!accept)
            continue;
        if (index)
            *index = dock->IndexAt(globalPos);
        return dock;
    }
    return nullptr;
}
