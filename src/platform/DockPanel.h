#pragma once
// A dockable panel: a caption bar over one content widget, living in a multi-dock of
// its form (TMultiDock) or floating in a small window of its own. The panel keeps what
// a position store needs to save and restore it: the dock it is in and was last in,
// its row and position there, its size when docked and when floating, and where it
// floats. Dragging the caption undocks the panel and drops it into a multi-dock that
// accepts it (the dock's OnRequestDock decides).
//
// A panel belongs to a form (its owner) for its whole life, wherever it is shown:
// floating windows are children of that form, so the form finds every panel it owns.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QVBoxLayout;
class TDockCaptionBar;
class TDockFloatingWindow;
class TMultiDock;

// Where a panel may dock: nowhere (always floating) or in multi-docks.
enum TDockKind : uint8_t { dkNone = 0, dkMultiDock = 1 };
using TDockKinds = uint8_t;
// Whether the panel may leave its docks at all.
enum TDockMode : uint8_t { dmCanFloat, dmCannotFloat };

class TDockablePanel : public QWidget {
    Q_OBJECT
public:
    explicit TDockablePanel(QWidget* owner);
    ~TDockablePanel() override;

    // Every live panel in creation order (the order a form's components are walked).
    static QList<TDockablePanel*> AllPanels();

    QWidget* Owner() const { return m_owner; }
    TDockCaptionBar* CaptionBar() const { return m_caption; }
    QString Caption() const;
    void SetCaption(const QString& caption);

    // The one content widget (a pane's frame); the panel takes ownership.
    QWidget* Content() const { return m_content; }
    void SetContent(QWidget* content);

    // The caption bar shows while floating, and while docked when this is set.
    bool ShowCaptionWhenDocked() const { return m_showCaptionWhenDocked; }
    void SetShowCaptionWhenDocked(bool show);
    // Shows or hides the caption bar directly, whatever the panel's state.
    void SetCaptionBarVisible(bool visible);

    // Visibility as the user sees it: a panel not yet placed anywhere remembers it and
    // shows once it is docked or floats.
    void setVisible(bool visible) override;
    bool PanelVisible() const { return m_wantVisible; }

    // Docking. The dock keeps its panels ordered by (row, position); a docked panel's
    // position is its offset along the dock in pixels, so "position of a panel + 1"
    // places another panel right after it.
    TMultiDock* CurrentDock() const;
    // Docks into the dock at the panel's row and position (leaves a floating window);
    // null makes the panel float.
    void SetCurrentDock(TMultiDock* dock);
    void DockInto(TMultiDock* dock, int row, int pos);
    // The dock the panel was last docked in: its name survives the dock itself.
    TMultiDock* LastDock() const;
    QString LastDockName() const;
    void SetLastDockName(const QString& name);
    // The dock a floating panel may go back to; the last dock unless one was set.
    TMultiDock* DefaultDock() const;
    void SetDefaultDock(TMultiDock* dock);
    int DockRow() const { return m_row; }
    void SetDockRow(int row);
    int DockPos() const;
    void SetDockPos(int pos);

    bool Floating() const { return m_floating; }
    // Floating: the panel moves into its floating window at the floating position and
    // size. Docking again goes to the default dock; without one nothing changes.
    void SetFloating(bool floating);
    TDockFloatingWindow* FloatingWindow() const;
    QPoint FloatingPosition() const { return m_floatPos; }
    void SetFloatingPosition(const QPoint& pos);
    QSize FloatingSize() const { return m_floatSize; }
    void SetFloatingSize(const QSize& size);

    // Size while docked (kept up to date while docked and shown) and the split sizes.
    int DockedWidth() const { return m_dockedSize.width(); }
    int DockedHeight() const { return m_dockedSize.height(); }
    void SetDockedWidth(int width);
    void SetDockedHeight(int height);
    int SplitWidth() const { return m_splitSize.width(); }
    int SplitHeight() const { return m_splitSize.height(); }
    void SetSplitWidth(int width) { m_splitSize.setWidth(width); }
    void SetSplitHeight(int height) { m_splitSize.setHeight(height); }

    TDockKinds SupportedDocks() const { return m_supportedDocks; }
    void SetSupportedDocks(TDockKinds docks) { m_supportedDocks = docks; }
    TDockMode DockMode() const { return m_dockMode; }
    void SetDockMode(TDockMode mode) { m_dockMode = mode; }
    // Whether the user may resize the panel along its dock.
    bool Resizable() const { return m_resizable; }
    void SetResizable(bool resizable);
    // Largest size of the panel's client; 0 lifts the limit.
    void SetMaxClientWidth(int width);
    void SetMaxClientHeight(int height);
    // Whether a docked resize in that direction is allowed (OnDockedResizing decides).
    bool AllowsDockedResize(Qt::Orientation direction);

    // Runs the close query, hides the panel, then raises OnClose. False when vetoed.
    bool CloseDockable();

    std::function<void(TDockablePanel* sender)> OnDockChanged;
    std::function<void(TDockablePanel* sender)> OnClose;
    std::function<void(TDockablePanel* sender, bool& canClose)> OnCloseQuery;
    std::function<void(TDockablePanel* sender, Qt::Orientation direction, bool& allow)> OnDockedResizing;

    // Called by the caption bar and the floating window.
    void CaptionMousePress(QMouseEvent* e);
    void CaptionMouseMove(QMouseEvent* e);
    void CaptionMouseRelease(QMouseEvent* e);
    virtual void CaptionDblClick();
    // A click anywhere into the panel or its floating window.
    virtual void MouseActivate() {}
    // The floating window reports where it is now.
    void FloatingGeometryChanged(const QRect& geometry);
    // The dock that would take the panel if it were dropped at the screen point, and
    // the place (counted from 0) it would take there.
    TMultiDock* FindDropTarget(const QPoint& globalPos, int* index);

    // Leaves its dock or floating window and the list of panels at once: a panel about to
    // be deleted must not count in its dock's sizes, nor be found by name, until the
    // deletion comes round.
    void Detach();

protected:
    // The window class the panel floats in.
    virtual TDockFloatingWindow* CreateFloatingWindow();
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Reports a change of dock or floating state.
    virtual void DockChanged();
    void UpdateCaptionBar();

private:
    friend class TMultiDock;
    friend class TDockFloatingWindow;
    // Shows or hides the widget itself without changing PanelVisible.
    void ApplyVisibility(bool visible);
    void LeaveHost();
    bool Placed() const { return !m_dock.isNull() || m_floating; }
    void BeginDrag(const QPoint& globalPos);
    void EndDrag(const QPoint& globalPos);

    QWidget* m_owner;
    QVBoxLayout* m_layout;
    TDockCaptionBar* m_caption;
    QPointer<QWidget> m_content;
    bool m_showCaptionWhenDocked = true;
    bool m_wantVisible = true;
    bool m_applying = false;
    QPointer<TMultiDock> m_dock;
    QPointer<TMultiDock> m_lastDock;
    QPointer<TMultiDock> m_defaultDock;
    QString m_lastDockName;
    int m_row = 0;
    int m_pos = 0;
    bool m_floating = false;
    QPointer<TDockFloatingWindow> m_floatWindow;
    QPoint m_floatPos;
    QSize m_floatSize{250, 200};
    QSize m_dockedSize{128, 128};
    QSize m_splitSize{0, 0};
    TDockKinds m_supportedDocks = dkMultiDock;
    TDockMode m_dockMode = dmCanFloat;
    bool m_resizable = true;
    // Dragging by the caption.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_grabOffset;
};
