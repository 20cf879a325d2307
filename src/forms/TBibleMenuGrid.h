#pragma once
// One level of the Bible menu: a popup window of cells (book names, chapter numbers,
// verse numbers) laid out in columns, as a long menu broken into columns. A cell may
// open a child level (a book its chapters, a chapter its verses); the open levels form
// one chain of popups that acts as a single menu: the pointer may go back onto a parent
// level, a press outside every level closes them all, and picking a cell closes them all
// before the pick is reported.
//
// Keys: Up and Down step through the enabled cells in reading order (wrapping round);
// Left and Right go to the same row of the neighbouring column; Left in the first column
// of a child level goes back to its parent, Right in the last column opens the cell's
// child level; Enter or Space opens the child level (its first cell selected) or picks
// the cell; Home and End go to the first and last enabled cell; Escape closes this level
// (at the first level, the whole menu).
#include <QWidget>
#include <functional>
#include <vector>

class QTimer;

class TBibleMenuGrid : public QWidget {
    Q_OBJECT
public:
    // What a level shows decides its cell sizes and drawing.
    enum TLevel { lvBooks, lvChapters, lvVerses };
    struct TCell {
        QString Caption;
        int Number = 0;          // the book, chapter or verse number
        bool Enabled = true;
        bool Bold = false;
        bool HasChild = false;   // opens a child level
        bool NewColumn = false;  // starts a new column...
        bool Bar = false;        // ...with a separating bar before it
    };

    explicit TBibleMenuGrid(TLevel level, QWidget* parent = nullptr);
    ~TBibleMenuGrid() override;

    TLevel Level() const { return m_level; }
    // Replaces the cells and lays the grid out again; nothing is selected afterwards.
    void SetCells(std::vector<TCell> cells);
    int CellCount() const { return int(m_cells.size()); }
    const TCell& Cell(int i) const { return m_cells[size_t(i)]; }

    int ColumnCount() const { return int(m_columnStart.size()); }
    // How many cells each column holds, left to right.
    std::vector<int> ColumnSizes() const;
    int ColumnOf(int cell) const;
    QRect CellRect(int cell) const;
    // The cell under a point of this widget, -1 for none (margins, bars).
    int CellAt(const QPoint& pos) const;
    // The height every level's cells start from: the menu font's line plus 2, at least
    // 15. Chapter cells are 3 and verse cells 5 pixels taller.
    int ItemHeight() const;

    // The selected cell, -1 for none; disabled cells cannot be selected.
    int Current() const { return m_current; }
    void SetCurrent(int cell);

    TBibleMenuGrid* ParentLevel() const { return m_parent; }
    // The child level shown now, and the cell it belongs to (null and -1 when none).
    TBibleMenuGrid* ChildLevel() const { return m_child; }
    int ChildCell() const { return m_child ? m_childCell : -1; }
    // Opens the child level of an enabled cell that has one (its first cell selected
    // when asked, as for keys); another open child level closes first.
    void OpenChild(int cell, bool selectFirst);
    void CloseChild();
    // Closes every level of the chain this level belongs to.
    void CloseAll();
    // Reports an enabled cell without a child level as picked, after closing every level.
    void Pick(int cell);

    // Fills and returns the child level of a cell (null: none). The owner keeps it.
    std::function<TBibleMenuGrid*(TBibleMenuGrid* level, int cell)> OnOpenChild;
    std::function<void(TBibleMenuGrid* level, int cell)> OnPick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Sizes the level to its cells and keeps it within the screen around pos.
    void FitToScreen(const QPoint& globalPos);

private:
    void Relayout();
    TBibleMenuGrid* Root();
    // The deepest open level whose window holds the global point, null when none does.
    TBibleMenuGrid* LevelAt(const QPoint& globalPos);
    void HoverAt(const QPoint& pos);
    void HoverTimeout();
    void Activate(int cell, bool byKey);
    void MoveToColumn(int column, int row, int step);
    int NextEnabled(int from, int step) const;
    void DrawCell(QPainter& p, int cell) const;

    TLevel m_level;
    std::vector<TCell> m_cells;
    std::vector<int> m_columnStart;  // first cell of each column
    std::vector<int> m_columnX;      // left edge of each column
    std::vector<int> m_columnWidth;
    std::vector<int> m_barX;         // separating bars
    int m_cellHeight = 0;
    QSize m_size;
    int m_current = -1;
    TBibleMenuGrid* m_parent = nullptr;
    TBibleMenuGrid* m_child = nullptr;
    int m_childCell = -1;
    QTimer* m_hoverTimer = nullptr;
    // A cell is picked when the button goes down and up on it: the release of the click
    // that opened the menu, or one landing on a level that the press just opened, picks
    // nothing. Kept by the first level for the whole chain.
    TBibleMenuGrid* m_pressLevel = nullptr;
    int m_pressCell = -1;
};
