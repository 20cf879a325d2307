#pragma once
// The Bible tree: books, chapters and verses to navigate by, docked beside the panes.
// A click (or Enter) on a node asks the main window to show it (OnShowBCV); a right
// click on a book or chapter offers its chapter or verse numbers as a grid; resting on
// a verse shows its text in the popup tips window; dragging a chapter or verse hands
// its verses to a verse list. The nodes come from the versification alone.
#include <functional>
#include <QPoint>
#include <QWidget>
#include "zvConst.h"

class QDrag;
class QLabel;
class QMenu;
class QModelIndex;
class QTreeView;
class TBibleTreeModel;
class TDraggedVerses;
class TMyToolPalette;
class TVolume;

class TfmBibleTree : public QWidget {
    Q_OBJECT
public:
    explicit TfmBibleTree(QWidget* parent = nullptr);
    ~TfmBibleTree() override;

    // Asks the owner to show a book, a chapter or a verse.
    std::function<void(TfmBibleTree* sender, TBCV bcv)> OnShowBCV;

    // The Bible of hover texts and drags; none turns both off.
    TVolume* Bible = nullptr;
    // The section whose display options the hover text uses.
    QByteArray ViewSection = "general";

    // 0 Old Testament, 1 New Testament, 2 both; unchanged values rebuild only with force.
    void SetTestaments(int testaments, bool force = false);
    void SetBookNameForm(int form);
    void SetNumberingActive(bool on);
    void SetNumberingFormat(const QString& format);
    void SetGreekNumerals(bool on);
    // Pictures on (book, chapter, verse per testament) or off (testament colours).
    void SetShowIcons(bool on);
    // Expands the verse's book and chapter and selects the verse; stops quietly at the
    // first level that has no node.
    void SelectVerse(TBCV bcv);
    // The focused node's reference, 0 without one.
    TBCV GetSelectedBcv() const;

    // The data a drag of the node carries (null for a book or without a Bible).
    TDraggedVerses* MakeDragData(const QModelIndex& node) const;
    // The number grid of a book or chapter node (null for a verse).
    QMenu* PrepareNumberMenu(const QModelIndex& node);

    QTreeView* vt = nullptr;
    TBibleTreeModel* Model() const { return m_model; }
    QMenu* popup = nullptr;
    QLabel* lblBookChapter = nullptr;
    TMyToolPalette* Grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool MouseDown(QMouseEvent* e);
    bool MouseMove(QMouseEvent* e);
    bool MouseUp(QMouseEvent* e);
    // Whether a point of the viewport lies on a node's label (not the indent or branch).
    QModelIndex LabelAt(const QPoint& pos) const;
    void ShowVerseTip(const QModelIndex& node);
    void StartDrag();

    TBibleTreeModel* m_model = nullptr;
    TMyToolPalette* m_grid = nullptr;
    QPoint m_mouseDown;  // null: no left press to drag from
    TBCV m_tipVerse = 0;
};
