#pragma once
// Saving and restoring where a form's toolbars and dockable panels stand: the form's
// own toolbars and panels (not those of the panes inside it) are walked in component
// order (toolbars, then panels in creation order) and their values handed to four
// callbacks, one value at a time, under the window's name. The callbacks decide where
// the values live (an ini section per window, say).
//
// Values of one window, in the order they are written:
//   Rev (2000), Visible (0/1), DockedTo ("+" floating, else the dock's name),
//   LastDock, DockRow, DockPos, FloatLeft, FloatTop,
//   toolbars: FloatRightX, DisplayMode;
//   panels: DPDockedWidth, DPDockedHeight, DPFloatingWidth, DPFloatingHeight,
//           DPSplitWidth, DPSplitHeight.
// Loading skips a window whose Rev is not 2000; "+" floats a panel at FloatLeft and
// FloatTop, while a toolbar (toolbars never float) goes back to its LastDock; a dock
// name docks the window there (names compared without regard to case); an empty or
// unknown name leaves it where it is. Missing values keep the window's current ones
// (FloatLeft and FloatTop read as 0).
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class QObject;
class QWidget;

struct TDockPositionIO {
    std::function<int(const QString& window, const QString& key, int def)> ReadInteger;
    std::function<QString(const QString& window, const QString& key, const QString& def)> ReadString;
    std::function<void(const QString& window, const QString& key, int value)> WriteInteger;
    std::function<void(const QString& window, const QString& key, const QString& value)> WriteString;
};

// Raised when a window stands in a dock that has no name, so its place cannot be
// written down.
class EDockPositionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int DockPositionRev = 2000;

void SaveDockPositions(QWidget* form, const TDockPositionIO& io);
// Holds every multi-dock of the form in an update while the values are applied.
void LoadDockPositions(QWidget* form, const TDockPositionIO& io);

// The form's own toolbars and dockable panels, in component order.
QList<QWidget*> DockableWindowsOf(QWidget* form);
// The nearest form or frame enclosing the object, starting from its parent: a window,
// a widget marked as a frame, or the content of a dockable panel (a pane's frame).
// Null when there is none.
QWidget* DockOwnerOf(const QObject* control);
void MarkAsFrame(QWidget* widget);
bool IsFrame(const QWidget* widget);
// The form's own dock of that name (a multi-dock or a toolbar dock), compared without
// regard to case; null when there is none.
QObject* FindDockByName(QWidget* form, const QString& name);
