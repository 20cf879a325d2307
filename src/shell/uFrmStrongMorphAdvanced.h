#pragma once
// Strong's and morphology dictionaries per Bible: a table of every Bible text with the
// dictionary its Strong's numbers and its morphology codes open. An empty cell leaves the
// choice to the Bible pane's own dictionaries; an italic one follows the dictionary the
// Bible module names itself. One click on a dictionary cell drops down the choices; OK
// stores every row in the Bible's settings (TVolume::SetStrongsDictionary and
// SetMorphDictionary), Cancel stores nothing. The Bible view options dialog opens it.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <vector>
#include "TModule.h"
#include "TVolume.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTreeView;

// One row per Bible: its choices as the dialog edits them.
struct TStrongMorphRow {
    TVolume* Volume = nullptr;
    TModulePtr Strongs;  // none: the Bible pane's default
    TModulePtr Morph;
    bool StrongsModuleDefault = false;  // the module's own dictionary is in effect
    bool MorphModuleDefault = false;
};

class TStrongMorphModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colBible, colStrongs, colMorph, ColumnCount };

    explicit TStrongMorphModel(QObject* parent = nullptr);

    void SetRows(std::vector<TStrongMorphRow> rows);
    const std::vector<TStrongMorphRow>& Rows() const { return m_rows; }
    TStrongMorphRow& Row(int row) { return m_rows.at(size_t(row)); }
    // Tells the views that a row's cells changed.
    void RowChanged(int row);
    // The text a cell shows.
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By the texts the column shows, compared code unit by code unit; equal rows keep
    // their order.
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<TStrongMorphRow> m_rows;
    QString m_headers[ColumnCount];
};

// The in-place drop-down list of a dictionary cell: "[Bible View default]", "[Module
// default]" when the Bible names a dictionary of that kind itself, then every dictionary of
// the kind. Enter, Up and Down while the list is closed end the edit in the table (Up and
// Down then move to the neighbouring row).
class TPropertyEditLink : public QComboBox {
    Q_OBJECT
public:
    TPropertyEditLink(QTreeView* tree, const QModelIndex& index, QWidget* parent);

    // Fills the list for the row and selects the row's current choice.
    void Prepare(const TStrongMorphRow& row);
    // Writes the selected item into the row.
    void End(TStrongMorphRow& row) const;

    QTreeView* Tree() const { return m_tree; }
    const QPersistentModelIndex& Node() const { return m_node; }
    bool EditsStrongs() const { return m_strongs; }

    // Enter, Up or Down without Shift, Ctrl or Alt while the list is closed: keys that
    // end the edit in the table; OnEndKey hears them.
    bool IsTableKey(const QKeyEvent* e) const;
    std::function<void(TPropertyEditLink* link, int key)> OnEndKey;

private:
    QTreeView* m_tree;
    QPersistentModelIndex m_node;
    bool m_strongs;
    bool m_hasModuleDefault = false;
};

// Makes the in-place lists and carries their choices into the model.
class TStrongMorphDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TStrongMorphDelegate(QTreeView* tree, TStrongMorphModel* model);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // Ends the running edit (if any), keeping its choice.
    void EndEdit();
    // The list of the running edit; null while no edit runs.
    TPropertyEditLink* ActiveEditor() const { return m_active; }

private:
    void Finish(TPropertyEditLink* link);

    QTreeView* m_tree;
    TStrongMorphModel* m_model;
    mutable QPointer<TPropertyEditLink> m_active;
};

class TfrmStrongMorphAdvanced : public QDialog {
    Q_OBJECT
public:
    static TfrmStrongMorphAdvanced* EnsureCreated();
    static void FreeInstance();
    // The Bible view options dialog's entry: the table over every Bible text, shown
    // modally; true after OK (the choices are stored then).
    static bool Execute(QWidget* parent);

    // One row per volume, in the given order.
    void SetVolumes(const TVolumes& volumes);
    // OK: ends a running edit, stores every row, closes.
    void cmdOKClick();

    TStrongMorphModel* Model() const { return m_model; }
    TStrongMorphDelegate* Delegate() const { return m_delegate; }
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    QLabel* lblInfo = nullptr;
    QTreeView* vt = nullptr;
    QLabel* lblTip = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmStrongMorphAdvanced();
    void HeaderClicked(int column);

    TStrongMorphModel* m_model = nullptr;
    TStrongMorphDelegate* m_delegate = nullptr;
    TVolumes m_volumes;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
