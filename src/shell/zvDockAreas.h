#pragma once
// The main window's dock areas, from the outside in: the toolbar dock dckTop (top),
// the multi-dock mdckTop (top row, full width), mdckLeft (left column between the
// rows) with the toolbar dock TBXDock2, the middle panel pnlBibleMain holding the
// bookmarks toolbar dock tbxdckBkm at its left edge and the middle multi-dock mdckMain,
// mdckRight with the toolbar dock TBXDock3 at the window's right edge, mdckBottom
// (bottom row, full width), the toolbar dock dckBottom and the status bar stBar.
//
// The area keeps the middle usable: side columns and rows always leave 80 pixels to
// the rest of the window; it decides which panels a dock accepts, follows panels that
// change their dock, switches the captions of docked panels, and shows the toolbar
// menu on a right click on toolbars and their docks.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class TDockablePanel;
class TMultiDock;
class TTbxDockablePanelEx;
class TToolbarAreaDock;
class TToolbarDock;
class TToolbarPanelDock;

// The five multi-docks by kind: 0 left, 1 right, 2 top, 3 bottom, 4 middle. Kinds 0, 1
// and 4 stack their panels; 2 and 3 place them side by side.
namespace TDockInfo {
constexpr int DockKindCount = 5;
// Shown panels in the dock of that kind; 0 for a kind outside 0..4.
int DockCount(int kind);
// The multi-dock of that kind; null for a kind outside 0..4 or without dock areas.
TMultiDock* GetDock(int kind);
// The screen rectangle where a panel would land at place index (from 0) in the dock
// of that kind: the upper (left) half of the panel now at that place, or the lower
// (right) half of the last panel; for an empty dock a 100-pixel strip where the dock
// would appear, or the middle panel itself.
void GetDropRect(int kind, int index, QRect& rect);
// The language key of the dock's name in the "Dock to" menu.
QByteArray DockCaptionKey(int kind);
// The kind of a dock of the main window; -1 for any other dock.
int KindOf(const TMultiDock* dock);
}

class TDockAreas : public QObject {
    Q_OBJECT
public:
    // Builds the dock areas into the window; the window's minimum size starts at 84 x
    // 160 and follows the docks from their first resize.
    explicit TDockAreas(QMainWindow* window);
    ~TDockAreas() override;
    // The dock areas of the main window, when it has them.
    static TDockAreas* Current();

    QMainWindow* Window() const { return m_window; }
    TMultiDock* Dock(int kind) const;

    TToolbarAreaDock* dckTop;
    TToolbarAreaDock* TBXDock2;
    TToolbarAreaDock* TBXDock3;
    TToolbarAreaDock* dckBottom;
    TMultiDock* mdckTop;
    TMultiDock* mdckLeft;
    TMultiDock* mdckRight;
    TMultiDock* mdckBottom;
    TMultiDock* mdckMain;
    QWidget* pnlBibleMain;
    TToolbarPanelDock* tbxdckBkm;
    QStatusBar* stBar;
    // "Show/hide windows captions" (Ctrl+F6), checked while docked panels show captions.
    QAction* actShowHideDockCaptions;

    // Set by the main window: whether a layout is being applied; the panels of the
    // panes in the order Bible, Bible search, study, book search; the Bible tree's
    // panel; the "Toolbars" submenu.
    std::function<bool()> ApplyingLayout;
    std::function<QList<TTbxDockablePanelEx*>()> FamilyPanels;
    QPointer<TTbxDockablePanelEx> BibleTreePanel;
    QPointer<QMenu> ViewToolbarsMenu;

    // Wires a panel's dock changes to GeneralDockChanged.
    void WatchPanel(TDockablePanel* panel);
    // Wires a toolbar's display mode to the docks it stands in (tlbxMainMenu, tlbxApp,
    // tlbxFmt, tlbxFormat by name).
    void WatchToolbar(QToolBar* toolbar);

    void VerticaldockResize(TMultiDock* sender);
    void HorizontalDockResize(TMultiDock* sender);
    void GeneralDockChanged(QObject* sender);
    void BibleTreePanelDockedResizing(TDockablePanel* panel, Qt::Orientation direction, bool& allow);
    void mdckLeftRequestDock(TMultiDock* dock, TDockablePanel* panel, const QPoint& cursor, bool& accept);
    void mdckMainRequestDock(TMultiDock* dock, TDockablePanel* panel, const QPoint& cursor, bool& accept);
    // The toolbar stands upright now (a dock at the left or right) or not.
    void tlbxMainMenuDockChanging(QToolBar* toolbar, bool upright);
    void tlbxAppDockChanging(QToolBar* toolbar, bool upright);
    // Opens the toolbar menu 5 pixels below the screen point.
    void dckTopMouseDown(const QPoint& globalPos);
    void actShowHideDockCaptionsExecute();
    // The toolbar menu that is open or was last opened.
    QMenu* ContextPopup() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window's smallest size: room for the side docks and a free middle, and never
    // less than what its layout needs to show every pane without overlap.
    void UpdateMinimumSize();
    QSize m_sideMinimum;
    void BuildToolbarDocks();
    void BuildMultiDocks();
    bool OverToolbars(const QPoint& windowPos) const;

    QMainWindow* m_window;
    QPointer<QMenu> m_contextPopup;
};
