#include "DockMultiDock.h"
#include <QDockWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include "DockPanel.h"

namespace {
// An empty title for a side area: takes no room (a plain widget would hint -1).
class TNoTitle : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(0, 0); }
};
}

TMultiDock::TMultiDock(const QString& name, Qt::Orientation along, QWidget* parent)
    : QWidget(parent), m_along(along)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(along, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);
}

TMultiDock::~TMultiDock()
{
    // Panels belong to their form, not to the dock: a dock that goes away (a temporary
    // one, say) leaves its panels unplaced instead of taking them along.
    for (const QPointer<TDockablePanel>& p : std::as_const(m_panels)) {
        if (!p)
            continue;
        p->m_dock = nullptr;
        p->ApplyVisibility(false);
        p->setParent(nullptr);
    }
}

QList<TMultiDock*> TMultiDock::DocksOf(const QWidget* form)
{
    return form ? form->findChildren<TMultiDock*>() : QList<TMultiDock*>();
}

QList<TDockablePanel*> TMultiDock::Panels() const
{
    QList<TDockablePanel*> list;
    for (const QPointer<TDockablePanel>& p : m_panels)
        if (p)
            list.append(p);
    return list;
}

QList<TDockablePanel*> TMultiDock::VisiblePanels() const
{
    QList<TDockablePanel*> list;
    for (TDockablePanel* p : Panels())
        if (p->PanelVisible())
            list.append(p);
    return list;
}

bool TMultiDock::LaidOut() const
{
    return m_splitter->isVisible() && m_splitter->width() > 0 && m_splitter->height() > 0;
}

int TMultiDock::AlongExtent(const TDockablePanel* panel) const
{
    if (LaidOut() && panel->isVisible())
        return IsVertical() ? panel->height() : panel->width();
    return IsVertical() ? panel->DockedHeight() : panel->DockedWidth();
}

int TMultiDock::AcrossExtent(const TDockablePanel* panel) const
{
    return IsVertical() ? panel->DockedWidth() : panel->DockedHeight();
}

void TMultiDock::RefreshPositions() const
{
    // Offsets along the dock; a hidden panel takes one pixel so that the order stays
    // strict.
    int offset = 0;
    for (TDockablePanel* p : Panels()) {
        p->m_pos = offset;
        offset += p->PanelVisible() ? AlongExtent(p) + m_splitter->handleWidth() : 1;
    }
}

int TMultiDock::PosOf(const TDockablePanel* panel) const
{
    if (!Updating())
        RefreshPositions();
    return panel->m_pos;
}

int TMultiDock::PositionFor(int index) const
{
    const QList<TDockablePanel*> shown = VisiblePanels();
    if (index <= 0 || shown.isEmpty())
        return -1;
    return PosOf(shown.at(std::min<int>(index, shown.size()) - 1)) + 1;
}

int TMultiDock::IndexAt(const QPoint& globalPos) const
{
    int index = 0;
    for (TDockablePanel* p : VisiblePanels()) {
        const QPoint centre = p->mapToGlobal(p->rect().center());
        if (IsVertical() ? centre.y() < globalPos.y() : centre.x() < globalPos.x())
            ++index;
    }
    return index;
}

const QWidget* TMultiDock::Shown() const
{
    return m_host ? static_cast<const QWidget*>(m_host.data()) : this;
}

QRect TMultiDock::DropRect() const
{
    if (Shown()->isVisible() && isVisible())
        return QRect(mapToGlobal(QPoint(0, 0)), size());
    return EmptyDropRect ? EmptyDropRect() : QRect();
}

void TMultiDock::BeginUpdate()
{
    if (m_updating++ == 0)
        RefreshPositions();
}

void TMultiDock::EndUpdate()
{
    if (m_updating == 0 || --m_updating > 0)
        return;
    std::stable_sort(m_panels.begin(), m_panels.end(),
                     [](const QPointer<TDockablePanel>& a, const QPointer<TDockablePanel>& b) {
                         if (!a || !b)
                             return bool(a) && !b;
                         return a->m_row != b->m_row ? a->m_row < b->m_row : a->m_pos < b->m_pos;
                     });
    Relayout();
    // A size still waiting for the window takes the one the panels were given meanwhile
    // (restored panels get their sizes after the dock appeared with the defaults).
    if (m_pendingAcross > 0) {
        // As when the dock appears: the largest docked size of its panels.
        int across = 0;
        for (const TDockablePanel* p : VisiblePanels())
            across = std::max(across, AcrossExtent(p));
        if (across > 0)
            m_pendingAcross = across;
    }
}

void TMultiDock::AddPanel(TDockablePanel* panel)
{
    if (!Updating())
        RefreshPositions();
    // Before the first panel whose key is not smaller, so that "position + 1" of a
    // panel puts the new one right after it, ahead of any equal key.
    int at = 0;
    for (; at < m_panels.size(); ++at) {
        const TDockablePanel* p = m_panels.at(at);
        if (p && (p->m_row > panel->m_row || (p->m_row == panel->m_row && p->m_pos >= panel->m_pos)))
            break;
    }
    m_panels.insert(at, panel);
    // The splitter first gives a new widget a size of its own choosing: that must not
    // become the panel's docked size, which it comes back with.
    ++m_placing;
    panel->ApplyVisibility(false);
    m_splitter->insertWidget(std::min<int>(at, m_splitter->count()), panel);
    panel->ApplyVisibility(panel->PanelVisible());
    if (!Updating())
        Relayout(panel);
    --m_placing;
}

void TMultiDock::RemovePanel(TDockablePanel* panel)
{
    m_panels.removeAll(panel);
    m_panels.removeAll(nullptr);
    panel->ApplyVisibility(false);
    panel->setParent(panel->Owner());
    if (!Updating())
        Relayout();
}

void TMultiDock::Relayout(const TDockablePanel* keep)
{
    m_panels.removeAll(nullptr);
    QList<int> sizes;
    for (int i = 0; i < m_panels.size(); ++i) {
        TDockablePanel* p = m_panels.at(i);
        if (m_splitter->indexOf(p) != i)
            m_splitter->insertWidget(i, p);
        sizes.append(std::max(1, IsVertical() ? p->DockedHeight() : p->DockedWidth()));
    }
    // The splitter would scale every size alike to fit; a panel coming back takes its own
    // size, the panels that had its room give it back.
    const int kept = keep ? int(m_panels.indexOf(const_cast<TDockablePanel*>(keep))) : -1;
    const QList<TDockablePanel*> shown = VisiblePanels();
    const int extent = IsVertical() ? m_splitter->height() : m_splitter->width();
    const int room = extent - m_splitter->handleWidth() * int(std::max<qsizetype>(0, shown.size() - 1));
    if (kept >= 0 && shown.size() > 1 && shown.contains(keep) && room > 0) {
        const int want = std::min(sizes[kept], room - 20 * int(shown.size() - 1));
        qint64 others = 0;
        for (int i = 0; i < m_panels.size(); ++i)
            if (i != kept && shown.contains(m_panels.at(i).data()))
                others += sizes[i];
        if (want > 0 && others > 0) {
            for (int i = 0; i < m_panels.size(); ++i)
                if (i != kept && shown.contains(m_panels.at(i).data()))
                    sizes[i] = std::max(1, int(sizes[i] * qint64(room - want) / others));
            sizes[kept] = want;
        }
    }
    m_splitter->setSizes(sizes);
    RefreshPositions();
    UpdateHandles();
    UpdateHost();
}

void TMultiDock::UpdateHandles()
{
    const Qt::Orientation direction = m_along;
    for (int i = 1; i < m_splitter->count(); ++i) {
        auto* before = qobject_cast<TDockablePanel*>(m_splitter->widget(i - 1));
        auto* after = qobject_cast<TDockablePanel*>(m_splitter->widget(i));
        const bool movable = before && after && before->AllowsDockedResize(direction)
                             && after->AllowsDockedResize(direction);
        m_splitter->handle(i)->setEnabled(movable);
    }
}

void TMultiDock::PanelVisibilityChanged()
{
    if (!Updating()) {
        RefreshPositions();
        UpdateHandles();
        UpdateHost();
    }
}

void TMultiDock::ApplyPanelSize(TDockablePanel* panel)
{
    if (Updating())
        return;
    Relayout();

    if (m_host && m_window && !m_host->isHidden() && VisiblePanels().value(0) == panel)
        ResizeHost(AcrossExtent(panel));
}

void TMultiDock::UpdateHost()
{
    if (!m_host)
        return;
    const QList<TDockablePanel*> shown = VisiblePanels();
    const bool show = !shown.isEmpty();
    if (show == !m_host->isHidden())
        return;
    // A dock that appears takes the largest docked size of its panels across the window.
    int across = 0;
    for (const TDockablePanel* p : shown)
        across = std::max(across, AcrossExtent(p));
    if (show && m_window)
        ResizeHost(across);
    m_host->setVisible(show);
}

void TMultiDock::ResizeHost(int across)
{
    // The window lays out a side area that appears only when it handles the showing,
    // first at a size of its own choosing; the size is given once that is done, and
    // the panels do not take the passing size as their docked size meanwhile.
    // A window that is not shown yet lays its areas out afresh when it shows: the size
    // waits for that (see eventFilter), and the panels keep their docked sizes meanwhile.
    m_pendingAcross = across;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pendingAcross == 0 || (m_window && !m_window->isVisible()))
                return;
            const int across = m_pendingAcross;
            m_pendingAcross = 0;
            if (m_window && m_host && !m_host->isHidden() && across > 0)
                m_window->resizeDocks({m_host}, {across}, IsVertical() ? Qt::Horizontal : Qt::Vertical);
        },
        Qt::QueuedConnection);
}

bool TMultiDock::eventFilter(QObject* watched, QEvent* event)
{
    // Compare the event first: while the window is being destroyed it is no longer a
    // QMainWindow, and reading the guarded pointer would cast it to one.
    if (event->type() == QEvent::Show && m_pendingAcross > 0 && watched == m_window)
        ResizeHost(m_pendingAcross);
    return QWidget::eventFilter(watched, event);
}

QDockWidget* TMultiDock::AttachToMainWindow(QMainWindow* window, Qt::DockWidgetArea area)
{
    m_window = window;
    window->installEventFilter(this);
    m_host = new QDockWidget(window);
    m_host->setObjectName(objectName() + QStringLiteral("_area"));
    m_host->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The panels carry their own captions; the area itself shows none.
    m_host->setTitleBarWidget(new TNoTitle(m_host));
    m_host->setAllowedAreas(area);
    m_host->setWidget(this);
    window->addDockWidget(area, m_host, IsVertical() ? Qt::Vertical : Qt::Horizontal);
    m_host->setVisible(!VisiblePanels().isEmpty());
    return m_host;
}

QDockWidget* TMultiDock::Host() const
{
    return m_host;
}

int TMultiDock::VisibleWidth() const
{
    const QWidget* w = Shown();
    const bool shown = w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
    return shown ? w->width() : 0;
}

int TMultiDock::VisibleHeight() const
{
    const QWidget* w = Shown();
    const bool shown = w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
    return shown ? w->height() : 0;
}

void TMultiDock::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (OnResize)
        OnResize(this);
}
