#pragma once
// The check tree of the book library: the nodes of a tab layout shown as a tree whose
// module rows carry check boxes (a module's check mark is its record's Visible flag) and
// whose group rows show whether none, some or all of their modules are checked. Checking
// a group checks every module under it. The model does not own the layout.
#include <memory>
#include <vector>
#include <QAbstractItemModel>
#include <QStyledItemDelegate>

class TTabsLayout;
struct TTabLayoutRec;

class TLibraryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The "(n)" after a node with children, drawn apart from the caption.
    static constexpr int StaticTextRole = Qt::UserRole + 1;

    explicit TLibraryTreeModel(QObject* parent = nullptr);
    ~TLibraryTreeModel() override;

    // Shows the layout's tree (null: nothing).
    void SetLayout(TTabsLayout* layout);
    // The check marks changed outside the model: every row is shown again.
    void RefreshChecks();
    TTabLayoutRec* Record(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TItem {
        TTabLayoutRec* rec = nullptr;
        TItem* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<TItem>> children;
    };
    TItem* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TItem* item) const;
    void Build(TItem& item, std::vector<TTabLayoutRec*>& seen);
    Qt::CheckState StateOf(const TItem& item) const;
    static void SetChecked(TItem& item, bool checked);
    void EmitChanged(const TItem& item);

    TTabsLayout* m_layout = nullptr;
    TItem m_root;
};

// Draws a node's static text ("(n)") in green after its caption.
class TLibraryItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
