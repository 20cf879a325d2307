#pragma once
// A multi-dock: an area of a form that holds dockable panels in one line, stacked top
// to bottom (vertical) or side by side (horizontal), with splitter handles between
// them. A side multi-dock is hosted in a side area of a main window (a QDockWidget
// without a title of its own) and shows only while one of its panels shows.
//
// Panels keep their order by row and position. While the dock is in an update (a
// position store loading many panels) panels are collected and ordered once at the
// end; outside one, each panel takes its place at once.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QDockWidget;
class QMainWindow;
class QSplitter;
class TDockablePanel;

class TMultiDock : public QWidget {
    Q_OBJECT
public:
    // along: Qt::Vertical stacks the panels, Qt::Horizontal places them side by side.
    TMultiDock(const QString& name, Qt::Orientation along, QWidget* parent);
    ~TMultiDock() override;

    // Every multi-dock inside the form (its own and those of its panes).
    static QList<TMultiDock*> DocksOf(const QWidget* form);

    Qt::Orientation Orientation() const { return m_along; }
    bool IsVertical() const { return m_along == Qt::Vertical; }
    // Docked panels in their order; the shown ones only.
    QList<TDockablePanel*> Panels() const;
    QList<TDockablePanel*> VisiblePanels() const;

    // The position key of a docked panel: its offset along the dock in pixels (the
    // docked sizes stand in for a dock that is not laid out yet).
    int PosOf(const TDockablePanel* panel) const;
    // The position that puts a panel at place index among the shown panels: -1 for
    // the first place, else just after the shown panel index - 1.
    int PositionFor(int index) const;
    // The place among the shown panels that a drop at the screen point takes.
    int IndexAt(const QPoint& globalPos) const;
    // Where a drop counts: the dock's screen rectangle while it shows, else what
    // EmptyDropRect says (an empty rectangle: no drops).
    QRect DropRect() const;
    std::function<QRect()> EmptyDropRect;

    // Asked before a dragged panel is dropped here; accept arrives true.
    std::function<void(TMultiDock* dock, TDockablePanel* panel, const QPoint& globalPos, bool& accept)>
        OnRequestDock;
    // The dock changed its size.
    std::function<void(TMultiDock* dock)> OnResize;

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updating > 0; }
    // Whether the panels' sizes now are their docked sizes (not while the dock is in
    // an update or waits for its size).
    bool TracksSizes() const { return m_updating == 0 && m_pendingAcross == 0 && m_placing == 0; }

    // Hosts the dock in a side area of the window.
    QDockWidget* AttachToMainWindow(QMainWindow* window, Qt::DockWidgetArea area);
    QDockWidget* Host() const;
    // The dock's size on the window; 0 while it is hidden.
    int VisibleWidth() const;
    int VisibleHeight() const;

    // Enables the splitter handles between panels that may be resized.
    void UpdateHandles();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDockablePanel;
    void AddPanel(TDockablePanel* panel);
    void RemovePanel(TDockablePanel* panel);
    void PanelVisibilityChanged();
    void ApplyPanelSize(TDockablePanel* panel);
    void RefreshPositions() const;
    // Gives every panel its docked size; with keep, that panel gets its size exactly and
    // the others share the rest of the dock in their proportions.
    void Relayout(const TDockablePanel* keep = nullptr);
    void UpdateHost();
    void ResizeHost(int across);
    bool LaidOut() const;
    int AlongExtent(const TDockablePanel* panel) const;
    int AcrossExtent(const TDockablePanel* panel) const;
    const QWidget* Shown() const;

    Qt::Orientation m_along;
    QSplitter* m_splitter;
    QList<QPointer<TDockablePanel>> m_panels;
    int m_updating = 0;
    int m_pendingAcross = 0;
    int m_placing = 0;  // a panel is being put in: the passing sizes are not docked sizes
    QPointer<QDockWidget> m_host;
    QPointer<QMainWindow> m_window;
};
