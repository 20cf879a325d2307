/*
 * Gives toolbars a place as a row and a position, for main window areas and for plain panels
 * alike. The keys live as properties on each toolbar: they are read from the geometry while the
 * dock is laid out and kept as they were while it is not. Place writes the wanted keys, sorts the
 * toolbar in among the others and has the dock rebuild its layout through Arrange, and the next
 * reading replaces the keys with what the layout made of them. The subclasses supply members,
 * layout and removal.
 */
#include "DockToolbars.h"
#include <QBoxLayout>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace {
const char* const DisplayModeProperty = "zvDisplayMode";
const char* const LastDockProperty = "zvLastDock";
const char* const RowProperty = "zvDockRow";
const char* const PosProperty = "zvDockPos";

int IntProperty(const QObject* o, const char* name)
{
    // A property never set reads as 0, so a new toolbar has row 0, position 0 and the display mode
    // numbered 0.
    return o->property(name).toInt();
}

Qt::ToolButtonStyle ButtonStyle(TToolbarDisplayMode mode)
{
    switch (mode) {
    case tbdmImageOnly:
        return Qt::ToolButtonIconOnly;
    case tbdmImageAboveCaption:
        return Qt::ToolButtonTextUnderIcon;
    case tbdmTextOnly:
        return Qt::ToolButtonTextOnly;
    // This mode and any number outside the enum, which a stored value may hold, end at the style's
    // own setting.
    case tbdmSelectiveCaption:
        break;
    }
    return Qt::ToolButtonFollowStyle;
}

bool KeyLess(const QToolBar* a, const QToolBar* b)
{
    const int ra = IntProperty(a, RowProperty), rb = IntProperty(b, RowProperty);
    // Row first, position only within a row: (0, 300) comes before (1, 0).
    return ra != rb ? ra < rb : IntProperty(a, PosProperty) < IntProperty(b, PosProperty);
}
}

TToolbarDisplayMode ToolbarDisplayMode(const QToolBar* toolbar)
{
    return TToolbarDisplayMode(IntProperty(toolbar, DisplayModeProperty));
}

bool ToolbarShown(const QToolBar* toolbar)
{
    // Qt may report a toolbar as hidden merely because nothing has shown it yet. Such a toolbar
    // counts as shown; only one hidden on purpose does not.
    return !toolbar->isHidden() || !toolbar->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void SetToolbarDisplayMode(QToolBar* toolbar, TToolbarDisplayMode mode)
{
    toolbar->setProperty(DisplayModeProperty, int(mode));
    toolbar->setToolButtonStyle(ButtonStyle(mode));
}

namespace ToolbarKeep {
QString LastDock(const QToolBar* toolbar)
{
    return toolbar->property(LastDockProperty).toString();
}

void SetLastDock(QToolBar* toolbar, const QString& dockName)
{
    toolbar->setProperty(LastDockProperty, dockName);
}

int Value(const QToolBar* toolbar, const char* key)
{
    // The key gets a prefix, so "FloatLeft" is kept as "zvFloatLeft".
    return toolbar->property((QByteArray("zv") + key).constData()).toInt();
}

void SetValue(QToolBar* toolbar, const char* key, int value)
{
    toolbar->setProperty((QByteArray("zv") + key).constData(), value);
}
}

void TToolbarDock::RefreshKeys() const
{
    // Before the first showing and while hidden, geometry says nothing reliable, so the keys from
    // Place or the last capture stand.
    if (!LaidOut())
        return;
    // Carries out pending layout work first; otherwise toolbars just arranged would still report
    // their old coordinates.
    const_cast<TToolbarDock*>(this)->ActivateLayout();
    CaptureKeys();
}

void TToolbarDock::CaptureKeys() const
{
    // Rows are the distinct lines the shown toolbars stand on, counted from the top
    // (or the left); a position is the offset along the line.
    const bool vertical = IsVertical();
    std::map<int, int> lines;
    const QList<QToolBar*> members = Members();
    // Asks for the toolbar's own hidden state, not isVisible(): during a hide of the whole window
    // the toolbars are no longer visible but must still be counted.
    for (const QToolBar* t : members)
        if (!t->isHidden())
            lines.emplace(vertical ? t->x() : t->y(), 0);
    int row = 0;
    // The map is sorted by coordinate, so numbering it in order gives the rows. In a horizontal
    // dock, toolbars at y 0, 0 and 30 give rows 0, 0 and 1; the last one, standing at x 4, gets
    // the key (1, 4).
    for (auto& line : lines)
        line.second = row++;
    for (QToolBar* t : members) {
        // A hidden toolbar keeps its former keys and so returns near its old place when the dock
        // is arranged again.
        if (t->isHidden())
            continue;
        t->setProperty(RowProperty, lines[vertical ? t->x() : t->y()]);
        t->setProperty(PosProperty, vertical ? t->y() : t->x());
    }
}

QList<QToolBar*> TToolbarDock::Toolbars() const
{
    RefreshKeys();
    QList<QToolBar*> list = Members();
    std::stable_sort(list.begin(), list.end(), KeyLess);
    return list;
}

int TToolbarDock::RowOf(const QToolBar* toolbar) const
{
    RefreshKeys();
    return IntProperty(toolbar, RowProperty);
}

int TToolbarDock::PosOf(const QToolBar* toolbar) const
{
    RefreshKeys();
    return IntProperty(toolbar, PosProperty);
}

int TToolbarDock::Extent() const
{
    // An empty rectangle adds nothing to the union, so a dock with no visible toolbar has extent
    // 0. Rows covering y 0 to 29 and 30 to 59 give 60.
    QRect united;
    for (const QToolBar* t : Members())
        if (t->isVisible())
            united = united.united(t->geometry());
    return IsVertical() ? united.width() : united.height();
}

void TToolbarDock::Place(QToolBar* toolbar, int row, int pos)
{
    // Read before the toolbar is taken out anywhere, since removal and reparenting hide it.
    const bool shown = ToolbarShown(toolbar);
    TToolbarDock* old = Of(toolbar);
    if (old && old != this)
        old->Remove(toolbar);
    // Toolbars() rewrites the keys from the geometry, so it has to run before the new row and
    // position are set, or they would be lost for a toolbar already in this dock.
    QList<QToolBar*> ordered = Toolbars();
    ordered.removeAll(toolbar);
    toolbar->setProperty(RowProperty, row);
    toolbar->setProperty(PosProperty, pos);
    ToolbarKeep::SetLastDock(toolbar, DockName());
    // Before the first toolbar whose key is not smaller.
    auto at = std::find_if(ordered.begin(), ordered.end(),
                           [toolbar](const QToolBar* t) { return !KeyLess(t, toolbar); });
    // An equal key goes in front. With (0, 0), (0, 120) and (1, 0) present, (0, 120) lands before
    // the second toolbar and (0, 121) after it.
    ordered.insert(at, toolbar);
    toolbar->setFloatable(false);
    Arrange(ordered);
    toolbar->setVisible(shown);
}

TToolbarDock* TToolbarDock::Of(const QToolBar* toolbar)
{
    if (auto* window = qobject_cast<QMainWindow*>(toolbar->parentWidget())) {
        // In a main window the toolbar's parent is the window whatever its area, so the area picks
        // the dock. In a panel dock the parent is the dock itself.
        const Qt::ToolBarArea area = window->toolBarArea(const_cast<QToolBar*>(toolbar));
        for (TToolbarAreaDock* d : window->findChildren<TToolbarAreaDock*>(Qt::FindDirectChildrenOnly))
            if (d->Area() == area)
                return d;
        return nullptr;
    }
    return dynamic_cast<TToolbarPanelDock*>(toolbar->parentWidget());
}

QList<TToolbarDock*> TToolbarDock::DocksOf(const QWidget* form)
{
    QList<TToolbarDock*> docks;
    if (!form)
        return docks;
    // TToolbarDock is no QObject class, so findChildren can't look for it directly; each object is
    // tested by cast instead.
    for (QObject* o : form->findChildren<QObject*>())
        if (auto* d = dynamic_cast<TToolbarDock*>(o))
            docks.append(d);
    return docks;
}

bool TToolbarDock::InUnnamedDock(const QToolBar* toolbar)
{
    if (TToolbarDock* d = Of(toolbar))
        return d->DockName().isEmpty();
    auto* window = qobject_cast<QMainWindow*>(toolbar->parentWidget());
    // A main window area without a dock object counts as unnamed too, as there is no name to write
    // down.
    return window && window->toolBarArea(const_cast<QToolBar*>(toolbar)) != Qt::NoToolBarArea;
}

TToolbarAreaDock::TToolbarAreaDock(QMainWindow* window, Qt::ToolBarArea area, const QString& name)
    : QObject(window), m_window(window), m_area(area)
{
    setObjectName(name);
    window->installEventFilter(this);
}

bool TToolbarAreaDock::eventFilter(QObject* watched, QEvent* event)
{
    // A window being destroyed hides after its layout went: nothing to read then.
    if (watched == m_window && event->type() == QEvent::Hide && m_window->layout())
        CaptureKeys();
    return QObject::eventFilter(watched, event);
}

bool TToolbarAreaDock::IsVertical() const
{
    return m_area == Qt::LeftToolBarArea || m_area == Qt::RightToolBarArea;
}

QList<QToolBar*> TToolbarAreaDock::Members() const
{
    QList<QToolBar*> list;
    for (QToolBar* t : m_window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (m_window->toolBarArea(t) == m_area)
            list.append(t);
    return list;
}

bool TToolbarAreaDock::LaidOut() const
{
    return m_window->isVisible();
}

void TToolbarAreaDock::ActivateLayout()
{
    m_window->layout()->activate();
}

void TToolbarAreaDock::Remove(QToolBar* toolbar)
{
    m_window->removeToolBar(toolbar);
}

void TToolbarAreaDock::Arrange(const QList<QToolBar*>& ordered)
{
    std::vector<bool> shown;
    for (QToolBar* t : ordered) {
        // Must precede the removal on the next line, which hides the toolbar. All are taken out
        // first so that adding them back sets the order.
        shown.push_back(ToolbarShown(t));
        m_window->removeToolBar(t);
    }
    for (int i = 0; i < ordered.size(); ++i) {
        QToolBar* t = ordered.at(i);
        // Only a change of row starts a new line, not its size: rows 0, 0, 2 become two lines, and
        // the third toolbar reads as row 1 after the layout.
        if (i > 0 && IntProperty(t, RowProperty) != IntProperty(ordered.at(i - 1), RowProperty))
            m_window->addToolBarBreak(m_area);
        m_window->addToolBar(m_area, t);
        t->setVisible(shown[size_t(i)]);
    }
}

TToolbarPanelDock::TToolbarPanelDock(const QString& name, Qt::Orientation lines, QWidget* parent)
    : QWidget(parent), m_lines(lines)
{
    setObjectName(name);
    // The outer layout runs across the lines: horizontal toolbars stack downwards, vertical ones
    // stand side by side.
    m_rows = new QBoxLayout(lines == Qt::Horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

QList<QToolBar*> TToolbarPanelDock::Members() const
{
    return findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
}

void TToolbarPanelDock::hideEvent(QHideEvent* event)
{
    CaptureKeys();
    QWidget::hideEvent(event);
}

bool TToolbarPanelDock::LaidOut() const
{
    return isVisible();
}

void TToolbarPanelDock::ActivateLayout()
{
    // The window's layout goes first, as it sets this dock's size, in which the rows are then laid
    // out.
    if (QWidget* w = window(); w && w->layout())
        w->layout()->activate();
    m_rows->activate();
}

void TToolbarPanelDock::Remove(QToolBar* toolbar)
{
    for (int i = 0; i < m_rows->count(); ++i)
        if (QLayout* row = m_rows->itemAt(i)->layout())
            row->removeWidget(toolbar);
    // Moves the toolbar out of the dock's children, which are its members, while the window keeps
    // it alive. Reparenting hides it; Place shows it again.
    toolbar->setParent(window());
}

void TToolbarPanelDock::Arrange(const QList<QToolBar*>& ordered)
{
    // Collected before the rebuild, because setParent below hides a toolbar that comes from
    // elsewhere.
    std::vector<bool> shown;
    for (QToolBar* t : ordered)
        shown.push_back(ToolbarShown(t));
    while (QLayoutItem* item = m_rows->takeAt(0))
        delete item;  // the row layouts only; the toolbars stay
    QBoxLayout* row = nullptr;
    const auto along = m_lines == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    for (int i = 0; i < ordered.size(); ++i) {
        QToolBar* t = ordered.at(i);
        // The test for a missing row comes first and keeps the first toolbar from looking at index
        // -1.
        if (!row || IntProperty(t, RowProperty) != IntProperty(ordered.at(i - 1), RowProperty)) {
            // The stretch takes the rest of the finished line, so its toolbars keep together at
            // the start; the last line gets its own after the loop.
            if (row)
                row->addStretch(1);
            row = new QBoxLayout(along);
            row->setSpacing(0);
            m_rows->addLayout(row);
        }
        if (t->parentWidget() != this)
            t->setParent(this);
        t->setOrientation(m_lines);
        row->addWidget(t);
        t->setVisible(shown[size_t(i)]);
    }
    if (row)
        row->addStretch(1);
}
