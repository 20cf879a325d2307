#pragma once
// The preferences' list of installed Bibles: a check box per Bible (shown or hidden), its
// title, font and relative size edited in place, rows moved up and down or sorted by a
// header click, and a button that makes the chosen Bible the default. The frame edits
// rows only; the preferences write them (TBibleTextsModel::WriteRows) on OK.
//
// A click on a cell starts editing through a posted event carrying a persistent index,
// so the row being edited is still the right one when the list was sorted or moved in
// between. F4 or leaving the list ends an edit and keeps it; scrolling cancels it.
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include "TfmBibleTextsModel.h"

class QAction;
class QPushButton;
class QToolBar;
class QTreeView;

// The in-place editors of the list: a text box for the title, the font box for the
// font (its first entry standing for the pane's default font) and a list of sizes.
class TBibleTextsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBibleTextsDelegate(QTreeView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open now (null when none).
    QWidget* CurrentEditor() const { return m_editor; }
    // Ends the open edit, keeping (commit) or dropping its value.
    void EndEdit(bool commit);
    // The font box's first entry: "--" + the default-font text + "--".
    static QString DefaultFontEntry();

    // An edit started (true) or ended (false).
    std::function<void(bool editing)> OnEditing;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_view;
    mutable QPointer<QWidget> m_editor;
};

class TfmBibleTexts : public QWidget {
    Q_OBJECT
public:
    explicit TfmBibleTexts(QWidget* parent = nullptr);
    ~TfmBibleTexts() override;

    // One row per Bible in the order given; the default Bible as chosen now.
    void Fill(const TVolumes& volumes, TVolume* defaultVolume);
    int CheckedCount() const { return m_model->CheckedCount(); }
    // Selects the Bible's row and scrolls it to the middle; nothing when it is not listed.
    void SelectBible(const TVolume* volume);
    TVolume* DefaultVolume() const { return m_model->DefaultVolume(); }
    TBibleTextsModel* Model() const { return m_model; }
    TBibleTextsDelegate* Delegate() const { return m_delegate; }

    // "Move up"/"Move down": the current row, or every selected row when several are.
    void MoveSelected(int delta);
    // "Check all/selected" and "Uncheck all/selected": every row while fewer than two are
    // selected, else the selected ones; the default Bible's row is never unchecked.
    void CheckRows(bool checked);
    // "Set as default" for the current row.
    void SetCurrentAsDefault();
    // The header's sort: ascending for a new column, the other way for the same one.
    void SortByColumn(int column);

    QTreeView* vt = nullptr;
    QToolBar* tlbx = nullptr;
    QAction* actUp = nullptr;
    QAction* actDown = nullptr;
    QAction* actSelAll = nullptr;
    QAction* actDelAll = nullptr;
    QPushButton* cmdSetAsDefault = nullptr;

    // An in-place edit started or ended (the preferences free Enter and Esc meanwhile).
    std::function<void(bool editing)> OnEditing;

protected:
    bool event(QEvent* e) override;

private:
    QList<int> SelectedRows() const;
    void CellClicked(const QModelIndex& index);
    TBibleTextsModel* m_model = nullptr;
    TBibleTextsDelegate* m_delegate = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
