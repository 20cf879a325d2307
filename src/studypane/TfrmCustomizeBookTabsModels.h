#pragma once
// The two trees of the module set dialog over tab layouts: the list of all modules (many
// columns, sorted and filtered through TAvailableModulesProxy) and the custom set being
// built (folders renamed in place, nodes dragged within it or copied in from the list).
// A drag carries node ids, never pointers, in a private MIME type together with the
// dialog's token, so a drop takes nodes only from the dialog's own trees.
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include "TTabsLayout.h"

namespace ModuleSets {
// The MIME type of dragged nodes.
extern const char* const NodesMimeType;
enum TDragSource : quint8 { dsAvailable = 0, dsSet = 1 };
struct TDraggedNodes {
    quint64 Token = 0;
    TDragSource Source = dsAvailable;
    QStringList Ids;  // the topmost dragged nodes, in tree order
};
// False for data of another type or that cannot be read.
bool DecodeNodes(const QMimeData* data, TDraggedNodes& out);
}

// A tree over the nodes of a layout (not owned): a node's children are the records whose
// parent id is its id, in list order.
class TLayoutTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct TNode {
        TTabLayoutRec* rec = nullptr;
        TNode* parent = nullptr;
        std::vector<std::unique_ptr<TNode>> children;
        int Row() const;
        bool IsFolder() const { return rec && !rec->Module; }
    };

    explicit TLayoutTreeModel(ModuleSets::TDragSource source, QObject* parent = nullptr);
    ~TLayoutTreeModel() override;

    void SetLayout(TTabsLayout* layout);
    TTabsLayout* Layout() const { return m_layout; }
    // The token that marks drags of the dialog that owns the model.
    void SetDragToken(quint64 token) { m_token = token; }
    quint64 DragToken() const { return m_token; }

    TNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TNode* node, int column = 0) const;
    TTabLayoutRec* Record(const QModelIndex& index) const;
    // The node that has the id, in tree order; null when none.
    TNode* FindById(const QString& id) const;
    TNode& Root() { return m_root; }
    // Whether a node of the tree or a record of the layout has the id.
    bool HasId(const QString& id) const;
    // The nodes of the indexes without those below another of them, in tree order.
    std::vector<TNode*> Topmost(const QModelIndexList& indexes) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

protected:
    void Build(TNode& node, std::vector<const TTabLayoutRec*>& seen);
    void ForEach(const TNode& node, const std::function<void(const TNode&)>& visit) const;

    TTabsLayout* m_layout = nullptr;
    TNode m_root;
    ModuleSets::TDragSource m_source;
    quint64 m_token = 0;
};

// All modules, grouped by kind: Abbrev, Title, Author, in #sets, ID, Category, Keywords,
// Description, Path.
class TAvailableModulesModel : public TLayoutTreeModel {
    Q_OBJECT
public:
    enum TColumn { colAbbrev, colTitle, colAuthor, colSets, colId, colCategory, colKeywords, colDescription, colPath, colCount };

    explicit TAvailableModulesModel(QObject* parent = nullptr);
    // In how many saved sets each module (by id) appears.
    void SetCounts(std::map<QString, int> counts);
    int CountOf(const TModule& module) const;
    QString CellText(const TNode& node, int column) const;
    // The hint of a cell; "in #sets" adds the saved sets that show the module.
    std::function<QString(const TModule& module)> SetsHint;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::map<QString, int> m_counts;
    QStringList m_headers;
};

// Sorting and filtering of the module list: modules compare by cell text without case
// ("in #sets" as numbers), folders never move; the filter hides the modules whose cells
// do not contain it (without case).
class TAvailableModulesProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFilterText(const QString& text);
    QString FilterText() const { return m_filter; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TAvailableModulesModel* Source() const;
    QString m_filter;
};

// The custom set: folders and modules; nodes copied in get ids from NewId.
class TModuleSetTreeModel : public TLayoutTreeModel {
    Q_OBJECT
public:
    enum TAttachMode { amFirstChild, amLastChild, amBefore, amAfter };

    explicit TModuleSetTreeModel(QObject* parent = nullptr);
    // The tree the drags from the module list come from.
    void SetAvailable(TAvailableModulesModel* available) { m_available = available; }
    // A new node id, unused in the tree.
    std::function<QString()> NewId;

    // Shows the layout, giving a fresh id to any node whose id repeats an earlier one.
    void LoadLayout(TTabsLayout* layout);
    void Clear();
    // Inserts a node for the record (which joins the layout) next to or under the
    // reference node (the root's first child when invalid); returns its index.
    QModelIndex InsertRecord(const QModelIndex& reference, TAttachMode mode, TTabLayoutRecPtr record);
    // Removes the nodes with their subtrees.
    void RemoveNodes(const QModelIndexList& indexes);
    // Sorts the children of the node (the root when invalid) by displayed text, without case.
    void SortChildren(const QModelIndex& parent);
    // A fixed layout of the tree: one record per node in tree order.
    std::unique_ptr<TTabsLayout> LayoutFromTree() const;
    QString DisplayText(const TNode& node) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

Q_SIGNALS:
    // Nodes arrived under the parent (invalid: the root).
    void NodesDropped(const QModelIndex& parent);

private:
    struct TDropPlace {
        TNode* parent = nullptr;
        int row = 0;
    };
    bool DropPlace(const ModuleSets::TDraggedNodes& nodes, int row, const QModelIndex& parent, TDropPlace& place) const;
    std::vector<TNode*> SourceNodes(const ModuleSets::TDraggedNodes& nodes) const;
    std::unique_ptr<TNode> CopySubtree(const TNode& from, TNode* parent);
    void InsertNode(TNode* parent, int row, std::unique_ptr<TNode> node);
    QString FreshId();

    TAvailableModulesModel* m_available = nullptr;
};

// The saved sets in their order; a checked set is offered in the study pane's menu.
class TSavedSetsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void SetNames(const TLayoutNames& names);
    const TLayoutNames& Names() const { return m_names; }
    // Replaces the name's item (without case) or appends one; the item is checked.
    int PutChecked(const QString& name);
    void Swap(int a, int b);
    void Remove(int row);
    // The row of the name, without case; -1 when none.
    int Find(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TLayoutNames m_names;
};

// A tree that starts drags of its model's nodes and leaves removing them to the drop:
// a move inside the set is done by the set itself.
class TNodeDragView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
