/*
 * Turns the place of each named toolbar and panel of a form into key/value pairs and back. Saving
 * asks a window's dock, or the panel itself, for its values and hands them to the callbacks.
 * Loading reads them with the window's present values as most of the defaults, finds the dock by
 * name and lets dock or panel do the move. Ownership ties both directions together: DockOwnerOf
 * decides which toolbars and docks are the form's own, so same-named ones inside panes are left
 * alone. Toolbar values that no dock keeps live on the toolbar through ToolbarKeep.
 */
#include "DockPositionStore.h"
#include <QToolBar>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "DockToolbars.h"

namespace {
const char* const FrameProperty = "zvFrame";
const char* const NamelessDockText =
    "Cannot save dockable window's position because DockedTo's Name property not set";

// Every multi-dock of a form held in an update for the life of the object.
class TDockUpdates {
public:
    // The list is taken once, so the destructor ends the update on exactly the docks that began
    // one. As a local object it also does so when a callback throws halfway through a load. The
    // docks must outlive it, as it holds plain pointers.
    explicit TDockUpdates(QWidget* form) : m_docks(TMultiDock::DocksOf(form))
    {
        for (TMultiDock* d : m_docks)
            d->BeginUpdate();
    }
    ~TDockUpdates()
    {
        for (TMultiDock* d : m_docks)
            d->EndUpdate();
    }

private:
    QList<TMultiDock*> m_docks;
};

// The part that toolbars and panels share. Callers add their own keys after it, which keeps the
// written order the header lists.
void WriteCommon(const TDockPositionIO& io, const QString& name, bool visible, const QString& dockedTo,
                 const QString& lastDock, int row, int pos, int floatLeft, int floatTop)
{
    io.WriteInteger(name, QStringLiteral("Rev"), DockPositionRev);
    io.WriteInteger(name, QStringLiteral("Visible"), visible ? 1 : 0);
    io.WriteString(name, QStringLiteral("DockedTo"), dockedTo);
    io.WriteString(name, QStringLiteral("LastDock"), lastDock);
    io.WriteInteger(name, QStringLiteral("DockRow"), row);
    io.WriteInteger(name, QStringLiteral("DockPos"), pos);
    io.WriteInteger(name, QStringLiteral("FloatLeft"), floatLeft);
    io.WriteInteger(name, QStringLiteral("FloatTop"), floatTop);
}

void SaveToolbar(QToolBar* t, const TDockPositionIO& io)
{
    TToolbarDock* dock = TToolbarDock::Of(t);
    // Without a dock there are two cases: standing in a main window's toolbar area that has no
    // dock object is an error, while standing in no area at all writes nothing, so whatever the
    // store already holds for this toolbar is left untouched.
    if (!dock) {
        if (TToolbarDock::InUnnamedDock(t))
            throw EDockPositionError(NamelessDockText);
        return;
    }
    if (dock->DockName().isEmpty())
        throw EDockPositionError(NamelessDockText);
    const QString name = t->objectName();
    const QString last = ToolbarKeep::LastDock(t);
    // A toolbar that has not yet recorded a last dock gets its present one written, so LastDock is
    // not empty in the store.
    WriteCommon(io, name, ToolbarShown(t), dock->DockName(), last.isEmpty() ? dock->DockName() : last,
                dock->RowOf(t), dock->PosOf(t), ToolbarKeep::Value(t, "FloatLeft"),
                ToolbarKeep::Value(t, "FloatTop"));
    io.WriteInteger(name, QStringLiteral("FloatRightX"), ToolbarKeep::Value(t, "FloatRightX"));
    io.WriteInteger(name, QStringLiteral("DisplayMode"), int(ToolbarDisplayMode(t)));
}

void SavePanel(TDockablePanel* p, const TDockPositionIO& io)
{
    QString dockedTo;
    // Floating is tested first, and "+" can't trip the empty-name check below. A panel that
    // neither floats nor is docked has no place to record and writes nothing.
    if (p->Floating())
        dockedTo = QStringLiteral("+");
    else if (p->CurrentDock())
        dockedTo = p->CurrentDock()->objectName();
    else
        return;
    if (dockedTo.isEmpty())
        throw EDockPositionError(NamelessDockText);
    const QString name = p->objectName();
    WriteCommon(io, name, p->PanelVisible(), dockedTo, p->LastDockName(), p->DockRow(), p->DockPos(),
                p->FloatingPosition().x(), p->FloatingPosition().y());
    io.WriteInteger(name, QStringLiteral("DPDockedWidth"), p->DockedWidth());
    io.WriteInteger(name, QStringLiteral("DPDockedHeight"), p->DockedHeight());
    io.WriteInteger(name, QStringLiteral("DPFloatingWidth"), p->FloatingSize().width());
    io.WriteInteger(name, QStringLiteral("DPFloatingHeight"), p->FloatingSize().height());
    io.WriteInteger(name, QStringLiteral("DPSplitWidth"), p->SplitWidth());
    io.WriteInteger(name, QStringLiteral("DPSplitHeight"), p->SplitHeight());
}

void LoadToolbar(QWidget* form, QToolBar* t, const TDockPositionIO& io)
{
    const QString name = t->objectName();
    // Taken before anything moves, so that a missing DockRow or DockPos falls back to where the
    // toolbar stands now. A toolbar without a dock falls back to 0, 0.
    TToolbarDock* current = TToolbarDock::Of(t);
    const bool visible = io.ReadInteger(name, QStringLiteral("Visible"), ToolbarShown(t) ? 1 : 0) != 0;
    const QString dockedTo = io.ReadString(name, QStringLiteral("DockedTo"), QString());
    const QString lastDock = io.ReadString(name, QStringLiteral("LastDock"), ToolbarKeep::LastDock(t));
    const int row = io.ReadInteger(name, QStringLiteral("DockRow"), current ? current->RowOf(t) : 0);
    const int pos = io.ReadInteger(name, QStringLiteral("DockPos"), current ? current->PosOf(t) : 0);
    ToolbarKeep::SetValue(t, "FloatLeft", io.ReadInteger(name, QStringLiteral("FloatLeft"), 0));
    ToolbarKeep::SetValue(t, "FloatTop", io.ReadInteger(name, QStringLiteral("FloatTop"), 0));
    ToolbarKeep::SetValue(t, "FloatRightX",
                          io.ReadInteger(name, QStringLiteral("FloatRightX"), ToolbarKeep::Value(t, "FloatRightX")));
    const int mode = io.ReadInteger(name, QStringLiteral("DisplayMode"), int(ToolbarDisplayMode(t)));
    // Must come before Place, which overwrites the last dock with the name of the dock it fills.
    // The stored name therefore remains only when no placing follows. With DockedTo "A" and
    // LastDock "B", a found dock "A" leaves "A" as the last dock.
    ToolbarKeep::SetLastDock(t, lastDock);
    // Toolbars never float: a stored floating place sends the toolbar to its last dock.
    const QString target = dockedTo == QStringLiteral("+") ? lastDock : dockedTo;
    // TToolbarDock is no QObject itself, hence dynamic_cast from the dock's object. A multi-dock
    // of that name gives null here, and the toolbar stays put.
    if (!target.isEmpty())
        if (auto* dock = dynamic_cast<TToolbarDock*>(FindDockByName(form, target)))
            dock->Place(t, row, pos);
    SetToolbarDisplayMode(t, TToolbarDisplayMode(mode));
    // Last, because Place puts back the visibility the toolbar had before the load.
    t->setVisible(visible);
}

// Sizes are set before the panel is docked or floated, so that step already finds them. Visibility
// comes after it, so it applies to a panel that has its place.
void LoadPanel(QWidget* form, TDockablePanel* p, const TDockPositionIO& io)
{
    const QString name = p->objectName();
    const bool visible = io.ReadInteger(name, QStringLiteral("Visible"), p->PanelVisible() ? 1 : 0) != 0;
    const QString dockedTo = io.ReadString(name, QStringLiteral("DockedTo"), QString());
    p->SetLastDockName(io.ReadString(name, QStringLiteral("LastDock"), p->LastDockName()));
    const int row = io.ReadInteger(name, QStringLiteral("DockRow"), p->DockRow());
    const int pos = io.ReadInteger(name, QStringLiteral("DockPos"), p->DockPos());
    // Read in each case but used only for "+"; a docked panel keeps the floating position it has
    // now.
    const QPoint floatPos(io.ReadInteger(name, QStringLiteral("FloatLeft"), 0),
                          io.ReadInteger(name, QStringLiteral("FloatTop"), 0));
    p->SetDockedWidth(io.ReadInteger(name, QStringLiteral("DPDockedWidth"), p->DockedWidth()));
    p->SetDockedHeight(io.ReadInteger(name, QStringLiteral("DPDockedHeight"), p->DockedHeight()));
    p->SetFloatingSize(QSize(io.ReadInteger(name, QStringLiteral("DPFloatingWidth"), p->FloatingSize().width()),
                             io.ReadInteger(name, QStringLiteral("DPFloatingHeight"), p->FloatingSize().height())));
    p->SetSplitWidth(io.ReadInteger(name, QStringLiteral("DPSplitWidth"), p->SplitWidth()));
    p->SetSplitHeight(io.ReadInteger(name, QStringLiteral("DPSplitHeight"), p->SplitHeight()));
    if (dockedTo == QStringLiteral("+")) {
        // Position before floating, since SetFloating opens the window at the position held at
        // that moment.
        p->SetFloatingPosition(floatPos);
        p->SetFloating(true);
    } else if (!dockedTo.isEmpty()) {
        if (auto* dock = qobject_cast<TMultiDock*>(FindDockByName(form, dockedTo)))
            p->DockInto(dock, row, pos);
    }
    p->setVisible(visible);
}
}

void MarkAsFrame(QWidget* widget)
{
    widget->setProperty(FrameProperty, true);
}

bool IsFrame(const QWidget* widget)
{
    // An explicit mark wins. Otherwise the widget must be the panel's content itself, so the
    // panel's caption bar, though also a child, is no frame.
    if (widget->property(FrameProperty).toBool())
        return true;
    auto* panel = qobject_cast<TDockablePanel*>(widget->parentWidget());
    return panel && panel->Content() == widget;
}

QWidget* DockOwnerOf(const QObject* control)
{
    // Starts at the parent because the control may itself be a window or frame and still belong to
    // one further out. Parents that are not widgets are stepped over, which lets dock objects that
    // are plain QObjects be asked too.
    for (QObject* p = control ? control->parent() : nullptr; p; p = p->parent()) {
        if (!p->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(p);
        if (w->isWindow() || IsFrame(w))
            return w;
    }
    return nullptr;
}

QList<QWidget*> DockableWindowsOf(QWidget* form)
{
    QList<QWidget*> list;
    // findChildren goes through the whole tree, including toolbars inside pane frames; the owner
    // test drops those. Panels need no such walk, as each knows its form wherever it is shown.
    for (QToolBar* t : form->findChildren<QToolBar*>())
        if (DockOwnerOf(t) == form)
            list.append(t);
    for (TDockablePanel* p : TDockablePanel::AllPanels())
        if (p->Owner() == form)
            list.append(p);
    return list;
}

QObject* FindDockByName(QWidget* form, const QString& name)
{
    // Multi-docks are searched first, so they win when both kinds use one name. An empty name
    // would match a nameless dock, which is why both loaders test for it before calling.
    for (TMultiDock* d : TMultiDock::DocksOf(form))
        if (d->objectName().compare(name, Qt::CaseInsensitive) == 0 && DockOwnerOf(d) == form)
            return d;
    for (TToolbarDock* d : TToolbarDock::DocksOf(form))
        if (d->DockName().compare(name, Qt::CaseInsensitive) == 0 && DockOwnerOf(d->DockObject()) == form)
            return d->DockObject();
    return nullptr;
}

void SaveDockPositions(QWidget* form, const TDockPositionIO& io)
{
    for (QWidget* w : DockableWindowsOf(form)) {
        // The object name is the key the values are stored under, so a nameless window has nowhere
        // to go. If a later window raises EDockPositionError, the values of the earlier ones have
        // already been handed over.
        if (w->objectName().isEmpty())
            continue;
        if (auto* t = qobject_cast<QToolBar*>(w))
            SaveToolbar(t, io);
        else if (auto* p = qobject_cast<TDockablePanel*>(w))
            SavePanel(p, io);
    }
}

void LoadDockPositions(QWidget* form, const TDockPositionIO& io)
{
    TDockUpdates updates(form);
    for (QWidget* w : DockableWindowsOf(form)) {
        const QString name = w->objectName();
        // The default of 0 makes a window with nothing stored fail the test, so it keeps its
        // place, size and visibility.
        if (name.isEmpty() || io.ReadInteger(name, QStringLiteral("Rev"), 0) != DockPositionRev)
            continue;
        if (auto* t = qobject_cast<QToolBar*>(w))
            LoadToolbar(form, t, io);
        else if (auto* p = qobject_cast<TDockablePanel*>(w))
            LoadPanel(form, p, io);
    }
}
