#pragma once
// Toolbar docks: named places of a form where toolbars stand in rows (lines across
// the dock), each toolbar at a position along its row. A main window's four toolbar
// areas become docks under names of the program's choosing (TToolbarAreaDock);
// TToolbarPanelDock is a dock of the program's own anywhere inside a form. Toolbars
// never float: they move between the docks of their form.
//
// A toolbar keeps, as properties, what a position store saves for it beyond its dock:
// the last dock's name, its display mode and the floating place a stored layout gave.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QMainWindow;
class QToolBar;

// How a toolbar shows its items: as each item chooses, images only, images above
// their captions, or captions only.
enum TToolbarDisplayMode : int {
    tbdmSelectiveCaption = 0,
    tbdmImageOnly = 1,
    tbdmImageAboveCaption = 2,
    tbdmTextOnly = 3
};
TToolbarDisplayMode ToolbarDisplayMode(const QToolBar* toolbar);
// Whether the toolbar shows, or will show once its window does (not hidden on purpose).
bool ToolbarShown(const QToolBar* toolbar);
void SetToolbarDisplayMode(QToolBar* toolbar, TToolbarDisplayMode mode);

// The values a toolbar keeps for its position store.
namespace ToolbarKeep {
QString LastDock(const QToolBar* toolbar);
void SetLastDock(QToolBar* toolbar, const QString& dockName);
// FloatLeft, FloatTop and FloatRightX as a stored layout gave them (0 when none).
int Value(const QToolBar* toolbar, const char* key);
void SetValue(QToolBar* toolbar, const char* key, int value);
}

class TToolbarDock {
public:
    virtual ~TToolbarDock() = default;

    virtual QObject* DockObject() = 0;
    const QObject* DockObject() const { return const_cast<TToolbarDock*>(this)->DockObject(); }
    QString DockName() const { return DockObject()->objectName(); }
    // Aligned at the left or right: toolbars stand upright.
    virtual bool IsVertical() const = 0;
    // The dock's toolbars ordered by row and position (hidden ones too).
    QList<QToolBar*> Toolbars() const;
    // Puts the toolbar into the dock at that row and position (out of its old dock);
    // it keeps its visibility.
    void Place(QToolBar* toolbar, int row, int pos);
    int RowOf(const QToolBar* toolbar) const;
    int PosOf(const QToolBar* toolbar) const;
    // The room the shown toolbars take across the dock (height of a horizontal dock,
    // width of an upright one); 0 while none shows.
    int Extent() const;

    // The dock holding the toolbar; null when it stands in none of the form's docks.
    static TToolbarDock* Of(const QToolBar* toolbar);
    // Every toolbar dock inside the form.
    static QList<TToolbarDock*> DocksOf(const QWidget* form);
    // True when the toolbar stands in a main window's toolbar area that no named dock
    // stands for (a position store cannot name such a place).
    static bool InUnnamedDock(const QToolBar* toolbar);

protected:
    // The toolbars now in the dock, in any order.
    virtual QList<QToolBar*> Members() const = 0;
    // Whether the dock's geometry can be read (its window is shown), and bringing it
    // up to date.
    virtual bool LaidOut() const = 0;
    virtual void ActivateLayout() = 0;
    // Takes the toolbar out.
    virtual void Remove(QToolBar* toolbar) = 0;
    // Puts the toolbars into the dock in this order, starting a new row where the row
    // number changes.
    virtual void Arrange(const QList<QToolBar*>& ordered) = 0;
    // Reads the row and position keys from the toolbars' present geometry. Docks call it
    // as their window hides: the program saves positions after hiding its window, when
    // the geometry can no longer be brought up to date.
    void CaptureKeys() const;

private:
    void RefreshKeys() const;
};

// A toolbar area of a main window under a name.
class TToolbarAreaDock : public QObject, public TToolbarDock {
    Q_OBJECT
public:
    TToolbarAreaDock(QMainWindow* window, Qt::ToolBarArea area, const QString& name);
    QObject* DockObject() override { return this; }
    bool IsVertical() const override;
    Qt::ToolBarArea Area() const { return m_area; }
    QMainWindow* Window() const { return m_window; }

protected:
    QList<QToolBar*> Members() const override;
    bool LaidOut() const override;
    void ActivateLayout() override;
    void Remove(QToolBar* toolbar) override;
    void Arrange(const QList<QToolBar*>& ordered) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* m_window;
    Qt::ToolBarArea m_area;
};

// A toolbar dock of the program's own: rows of toolbars in a widget.
class TToolbarPanelDock : public QWidget, public TToolbarDock {
    Q_OBJECT
public:
    // lines: Qt::Horizontal for rows across the dock, Qt::Vertical for upright columns.
    TToolbarPanelDock(const QString& name, Qt::Orientation lines, QWidget* parent);
    QObject* DockObject() override { return this; }
    bool IsVertical() const override { return m_lines == Qt::Vertical; }

protected:
    QList<QToolBar*> Members() const override;
    bool LaidOut() const override;
    void ActivateLayout() override;
    void Remove(QToolBar* toolbar) override;
    void Arrange(const QList<QToolBar*>& ordered) override;
    void hideEvent(QHideEvent* event) override;

private:
    Qt::Orientation m_lines;
    QBoxLayout* m_rows;
};
