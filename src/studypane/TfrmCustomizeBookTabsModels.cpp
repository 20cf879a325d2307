/*
 * Supplies the item models of the module set dialog and the drags between them. A tree model wraps
 * a layout in nodes that point to the layout's records without owning them; the module list and
 * the custom set build on it. A drag carries only node ids and a token, and the set model looks
 * the ids up again on a drop, then copies subtrees or moves its own nodes. Each change of the
 * set's tree must also keep the records' ParentId in step. The saved sets are a separate flat
 * list, changed in memory only.
 */
#include "TfrmCustomizeBookTabsModels.h"
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QFont>
#include <QIODevice>
#include <QMimeData>
#include <QSet>

const char* const ModuleSets::NodesMimeType = "application/x-zelvora-module-set-nodes";

namespace {

// The drag data's layout: a version, then token, source and ids.
constexpr quint8 DragFormatVersion = 1;

// Made from the application font at each call, so it follows a change of that font.
QFont BoldFont()
{
    QFont f = QApplication::font();
    f.setBold(true);
    return f;
}

} // namespace

// Reads the fields in the order mimeData writes them: version, token, source, ids. A change to
// either side needs the other changed too, and a new format version.
bool ModuleSets::DecodeNodes(const QMimeData* data, TDraggedNodes& out)
{
    if (!data || !data->hasFormat(QString::fromLatin1(NodesMimeType)))
        return false;
    QDataStream in(data->data(QString::fromLatin1(NodesMimeType)));
    quint8 version = 0, source = 0;
    in >> version >> out.Token >> source >> out.Ids;
    // The source is range-checked before it is cast to the enum. On false the output may already
    // be partly filled, so callers must not use it.
    if (in.status() != QDataStream::Ok || version != DragFormatVersion || source > dsSet)
        return false;
    out.Source = TDragSource(source);
    return true;
}

// ---- the tree over a layout ----------------------------------------------------------------

int TLayoutTreeModel::TNode::Row() const
{
    // The root has no parent and reports 0. For other nodes the row is searched for among the
    // siblings, so it stays right after inserts and moves without being stored, at a cost that
    // grows with their number.
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int(i);
    return 0;
}

TLayoutTreeModel::TLayoutTreeModel(ModuleSets::TDragSource source, QObject* parent)
    : QAbstractItemModel(parent), m_source(source)
{
}

TLayoutTreeModel::~TLayoutTreeModel() = default;

// The layout stays the caller's and must outlive its use here, since the nodes keep raw pointers
// to its records. Null shows an empty tree.
void TLayoutTreeModel::SetLayout(TTabsLayout* layout)
{
    beginResetModel();
    m_layout = layout;
    m_root.children.clear();
    std::vector<const TTabLayoutRec*> seen;
    if (m_layout)
        Build(m_root, seen);
    endResetModel();
}

// A record is shown once even when ids make a loop or repeat.
void TLayoutTreeModel::Build(TNode& node, std::vector<const TTabLayoutRec*>& seen)
{
    // Take two folders with id 7 and a module whose parent is 7: the module goes under the first
    // folder, and is skipped under the second because it has been seen.
    for (TTabLayoutRec* rec : m_layout->GetChildren(node.rec ? node.rec->Id : QString())) {
        if (std::find(seen.begin(), seen.end(), rec) != seen.end())
            continue;
        // Noted before the recursion, so a record can't turn up again among its own descendants
        // and the recursion ends.
        seen.push_back(rec);
        auto child = std::make_unique<TNode>();
        child->rec = rec;
        child->parent = &node;
        Build(*child, seen);
        node.children.push_back(std::move(child));
    }
}

// Visits parents before their children and siblings in row order, without the root. Topmost,
// FindById and LayoutFromTree rely on that order. The callback must not add or remove nodes.
void TLayoutTreeModel::ForEach(const TNode& node, const std::function<void(const TNode&)>& visit) const
{
    for (const auto& child : node.children) {
        visit(*child);
        ForEach(*child, visit);
    }
}

TLayoutTreeModel::TNode* TLayoutTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : nullptr;
}

// The root maps to the invalid index, which is how Qt names the top level. Thus parent() and the
// begin/end calls can pass any node here.
QModelIndex TLayoutTreeModel::IndexOf(const TNode* node, int column) const
{
    return !node || node == &m_root ? QModelIndex() : createIndex(node->Row(), column, const_cast<TNode*>(node));
}

TTabLayoutRec* TLayoutTreeModel::Record(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    return node ? node->rec : nullptr;
}

// The walk can't stop early, so the test on found keeps the first match in tree order.
TLayoutTreeModel::TNode* TLayoutTreeModel::FindById(const QString& id) const
{
    TNode* found = nullptr;
    ForEach(m_root, [&](const TNode& n) {
        if (!found && n.rec->Id == id)
            found = const_cast<TNode*>(&n);
    });
    return found;
}

bool TLayoutTreeModel::HasId(const QString& id) const
{
    if (FindById(id))
        return true;
    // Removing nodes or clearing the tree leaves their records in the layout, so their ids still
    // count as taken.
    return m_layout && std::any_of(m_layout->Nodes.begin(), m_layout->Nodes.end(),
                                   [&](const TTabLayoutRecPtr& r) { return r->Id == id; });
}

// Reduces a selection to the nodes that stand for it: a folder selected with a module inside it
// gives just the folder. The set also merges several cells of one row, and the result is in tree
// order, whatever the order of selection.
std::vector<TLayoutTreeModel::TNode*> TLayoutTreeModel::Topmost(const QModelIndexList& indexes) const
{
    std::unordered_set<const TNode*> chosen;
    for (const QModelIndex& i : indexes)
        if (const TNode* n = NodeOf(i))
            chosen.insert(n);
    std::vector<TNode*> out;
    ForEach(m_root, [&](const TNode& n) {
        if (!chosen.count(&n))
            return;
        // Any chosen ancestor already brings this node along.
        for (const TNode* p = n.parent; p; p = p->parent)
            if (chosen.count(p))
                return;
        out.push_back(const_cast<TNode*>(&n));
    });
    return out;
}

QModelIndex TLayoutTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode* p = parent.isValid() ? NodeOf(parent) : &m_root;
    if (row < 0 || column < 0 || column >= columnCount(parent) || row >= int(p->children.size()))
        return {};
    // The index carries the node's address, so it must not be used after the node is freed; only
    // the model's begin/end calls keep views up to date on that.
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex TLayoutTreeModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    return node ? IndexOf(node->parent) : QModelIndex();
}

int TLayoutTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children; otherwise each cell of a module list
    // row would offer the same subtree.
    if (parent.column() > 0)
        return 0;
    const TNode* p = parent.isValid() ? NodeOf(parent) : &m_root;
    return int(p->children.size());
}

QStringList TLayoutTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(ModuleSets::NodesMimeType)};
}

QMimeData* TLayoutTreeModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList ids;
    // Only topmost nodes are named, since the drop takes their children along. Naming a child too
    // would add it twice.
    for (const TNode* n : Topmost(indexes))
        ids << n->rec->Id;
    // Null tells startDrag that there is nothing to drag.
    if (ids.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << DragFormatVersion << m_token << quint8(m_source) << ids;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ModuleSets::NodesMimeType), bytes);
    return data;
}

// The module list offers copies only, so dragging out of it leaves it whole; nodes of the set can
// also be moved.
Qt::DropActions TLayoutTreeModel::supportedDragActions() const
{
    return m_source == ModuleSets::dsSet ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
}

// ---- all modules ---------------------------------------------------------------------------

TAvailableModulesModel::TAvailableModulesModel(QObject* parent)
    : TLayoutTreeModel(ModuleSets::dsAvailable, parent),
      m_headers{QStringLiteral("Abbrev"), QStringLiteral("Title"), QStringLiteral("Author"),
                QStringLiteral("in #sets"), QStringLiteral("ID"), QStringLiteral("Category"),
                QStringLiteral("Keywords"), QStringLiteral("Description"), QStringLiteral("Path")}
{
}

void TAvailableModulesModel::SetCounts(std::map<QString, int> counts)
{
    m_counts = std::move(counts);
    // Reports just the count cells as changed. A model reset would also work but would lose the
    // view's open folders and selection.
    ForEach(m_root, [this](const TNode& n) {
        const QModelIndex i = IndexOf(&n, colSets);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    });
}

int TAvailableModulesModel::CountOf(const TModule& module) const
{
    const auto it = m_counts.find(module.Id);
    return it == m_counts.end() ? 0 : it->second;
}

// The one source of text for display, tooltips, sorting by the text columns and filtering. A
// folder has its caption in the first column and blanks elsewhere.
QString TAvailableModulesModel::CellText(const TNode& node, int column) const
{
    const TModule* m = node.rec->Module.get();
    if (!m)
        return column == colAbbrev ? node.rec->Caption : QString();
    switch (column) {
    case colAbbrev: return m->Abbrev;
    case colTitle: return m->Title;
    case colAuthor: return m->GetAuthor();
    case colSets: return QString::number(CountOf(*m));
    case colId: return m->Id;
    case colCategory: return m->GetConfigText("categories");
    case colKeywords: return m->GetConfigText("keywords");
    case colDescription: return m->Description;
    case colPath: return m->FileName;
    default: return {};
    }
}

int TAvailableModulesModel::columnCount(const QModelIndex&) const
{
    return colCount;
}

QVariant TAvailableModulesModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*node, index.column());
    case Qt::ToolTipRole: {
        QString hint = CellText(*node, index.column());
        // SetsHint is an optional callback, so it is tested first. It is asked only for a tooltip
        // on the count column, as finding the sets takes more work than showing the number.
        if (index.column() == colSets && node->rec->Module && SetsHint)
            hint += SetsHint(*node->rec->Module);
        return hint;
    }
    case Qt::FontRole:
        return node->IsFolder() ? QVariant(BoldFont()) : QVariant();
    default:
        return {};
    }
}

QVariant TAvailableModulesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return {};
}

bool TAvailableModulesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Takes the edit role as well, because that is the default role of Qt's setHeaderData.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0
        || section >= m_headers.size())
        return false;
    m_headers[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TAvailableModulesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Neither editable nor open to drops: this tree is only a source of modules.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// ---- sorting and filtering the module list ---------------------------------------------------

TAvailableModulesModel* TAvailableModulesProxy::Source() const
{
    // The cast is unchecked, so this proxy may only be set on a TAvailableModulesModel.
    return static_cast<TAvailableModulesModel*>(sourceModel());
}

void TAvailableModulesProxy::SetFilterText(const QString& text)
{
    m_filter = text;
    invalidateFilter();
}

bool TAvailableModulesProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const TAvailableModulesModel* source = Source();
    const TLayoutTreeModel::TNode* a = source->NodeOf(left);
    const TLayoutTreeModel::TNode* b = source->NodeOf(right);
    // Folders keep their place.
    if (!a || !b || a->IsFolder() || b->IsFolder())
        return false;
    const int column = left.column();
    // Compared as numbers, since as text "10" would come before "9".
    if (column == TAvailableModulesModel::colSets)
        return source->CountOf(*a->rec->Module) < source->CountOf(*b->rec->Module);
    return source->CellText(*a, column).compare(source->CellText(*b, column), Qt::CaseInsensitive) < 0;
}

bool TAvailableModulesProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    const TAvailableModulesModel* source = Source();
    const TLayoutTreeModel::TNode* node = source->NodeOf(source->index(sourceRow, 0, sourceParent));
    // Folders pass whatever the filter, because a rejected parent would hide its matching modules.
    // A folder without matches therefore stays in the list, empty.
    if (!node || node->IsFolder())
        return true;
    // Each cell between blanks, so a filter never joins the end of one cell to the next.
    QString all;
    // Goes through every column, also those a view may hide, so a filter can match the path, the
    // keywords or the number of sets.
    for (int c = 0; c < TAvailableModulesModel::colCount; ++c)
        all += u' ' + source->CellText(*node, c) + u' ';
    return all.contains(m_filter, Qt::CaseInsensitive);
}

// ---- the custom set ------------------------------------------------------------------------

TModuleSetTreeModel::TModuleSetTreeModel(QObject* parent) : TLayoutTreeModel(ModuleSets::dsSet, parent) {}

// The provider's id is taken unchecked, so NewId must give one that no record has.
QString TModuleSetTreeModel::FreshId()
{
    if (NewId)
        return NewId();
    // Without a provider: the next number that no node has.
    qint64 n = 1;
    while (HasId(QString::number(n)))
        ++n;
    return QString::number(n);
}

void TModuleSetTreeModel::LoadLayout(TTabsLayout* layout)
{
    SetLayout(layout);
    // A set saved with repeated ids would make drags and saved parents ambiguous.
    QSet<QString> ids;
    std::vector<TTabLayoutRec*> repeated;
    // Repeats are only collected during the walk and renamed afterwards. With ids 5, 5, 7 the
    // first 5 keeps its id, and so do the links of the children built under it; the second gets a
    // fresh one.
    ForEach(m_root, [&](const TNode& n) {
        if (ids.contains(n.rec->Id))
            repeated.push_back(n.rec);
        ids.insert(n.rec->Id);
    });
    for (TTabLayoutRec* rec : repeated)
        rec->Id = FreshId();
}

// Drops the nodes but keeps the layout and its records. New folders and drops still work
// afterwards, since they need m_layout.
void TModuleSetTreeModel::Clear()
{
    beginResetModel();
    m_root.children.clear();
    endResetModel();
}

// The row must lie between 0 and the number of children. The record's ParentId is set here too, so
// tree and layout agree on the parent.
void TModuleSetTreeModel::InsertNode(TNode* parent, int row, std::unique_ptr<TNode> node)
{
    node->parent = parent;
    node->rec->ParentId = parent->rec ? parent->rec->Id : QString();
    beginInsertRows(IndexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(node));
    endInsertRows();
}

QModelIndex TModuleSetTreeModel::InsertRecord(const QModelIndex& reference, TAttachMode mode, TTabLayoutRecPtr record)
{
    // Without a layout there is nothing to own the record, so it is discarded and the result is an
    // invalid index.
    if (!m_layout)
        return {};
    TNode* ref = NodeOf(reference);
    TNode* parent = &m_root;
    int row = 0;
    // With no reference the mode doesn't matter and the record becomes the first top-level node.
    // Beside a reference at row 2, amBefore inserts at 2 and amAfter at 3.
    if (ref) {
        switch (mode) {
        case amFirstChild: parent = ref; row = 0; break;
        case amLastChild: parent = ref; row = int(ref->children.size()); break;
        case amBefore: parent = ref->parent; row = ref->Row(); break;
        case amAfter: parent = ref->parent; row = ref->Row() + 1; break;
        }
    }
    auto node = std::make_unique<TNode>();
    // The address is taken before the record moves into the layout, which owns it from then on;
    // the node merely points to it.
    node->rec = record.get();
    m_layout->Add(std::move(record));
    TNode* raw = node.get();
    InsertNode(parent, row, std::move(node));
    return IndexOf(raw);
}

void TModuleSetTreeModel::RemoveNodes(const QModelIndexList& indexes)
{
    // Topmost matters for safety of the pointers: were a folder and its child both listed, erasing
    // the folder would free the child before its turn.
    for (TNode* node : Topmost(indexes)) {
        TNode* parent = node->parent;
        // Looked up anew for each node because earlier removals shift the rows: when rows 1 and 3
        // go, the second is found at row 2.
        const int row = node->Row();
        beginRemoveRows(IndexOf(parent), row, row);
        parent->children.erase(parent->children.begin() + row);
        endRemoveRows();
    }
}

QString TModuleSetTreeModel::DisplayText(const TNode& node) const
{
    return node.rec->Module ? node.rec->Module->GetDisplayNameWithAuthor() : node.rec->Caption;
}

// Sorts one level only; the order inside subfolders stays as it is. Equal names keep their order,
// as the sort is stable.
void TModuleSetTreeModel::SortChildren(const QModelIndex& parentIndex)
{
    TNode* parent = parentIndex.isValid() ? NodeOf(parentIndex) : &m_root;
    if (!parent || parent->children.size() < 2)
        return;
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(parentIndex)};
    // Announced as a layout change, not a reset, so views keep selection and open folders. That
    // requires the persistent indexes to be corrected before layoutChanged.
    Q_EMIT layoutAboutToBeChanged(parents);
    const QModelIndexList before = persistentIndexList();
    std::vector<TNode*> nodes;
    // Remembers the node behind each persistent index. Sorting moves the owning pointers but not
    // the nodes, so afterwards a node that went from row 2 to row 0 still yields its new index.
    for (const QModelIndex& i : before)
        nodes.push_back(NodeOf(i));
    std::stable_sort(parent->children.begin(), parent->children.end(),
                     [this](const std::unique_ptr<TNode>& a, const std::unique_ptr<TNode>& b) {
                         return DisplayText(*a).compare(DisplayText(*b), Qt::CaseInsensitive) < 0;
                     });
    for (qsizetype i = 0; i < before.size(); ++i)
        if (nodes[size_t(i)])
            changePersistentIndex(before[i], IndexOf(nodes[size_t(i)], before[i].column()));
    Q_EMIT layoutChanged(parents);
}

// Built from the nodes, not from the edited layout, so records whose nodes were removed are left
// out. Order and parents follow the tree, and the records are new ones owned by the result.
std::unique_ptr<TTabsLayout> TModuleSetTreeModel::LayoutFromTree() const
{
    auto layout = std::make_unique<TTabsLayout>();
    ForEach(m_root, [&](const TNode& n) {
        const TTabLayoutRec& rec = *n.rec;
        const QString parentId = n.parent && n.parent->rec ? n.parent->rec->Id : QString();
        layout->Add(TTabsLayout::CreateNode(rec.Id, parentId, rec.Module,
                                            rec.Module ? rec.Module->Abbrev : rec.Caption, true));
    });
    return layout;
}

int TModuleSetTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TModuleSetTreeModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return DisplayText(*node);
    case Qt::FontRole:
        return node->IsFolder() ? QVariant(BoldFont()) : QVariant();
    default:
        return {};
    }
}

// Writes the caption straight into the layout's record. Both roles are reported because display
// and editing share the same text.
bool TModuleSetTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TNode* node = NodeOf(index);
    if (!node || !node->IsFolder() || role != Qt::EditRole)
        return false;
    node->rec->Caption = value.toString();
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TModuleSetTreeModel::flags(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    // The invalid index stands for the top level and must accept drops; otherwise nothing could be
    // dragged into an empty set.
    if (!node)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (node->IsFolder())
        f |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions TModuleSetTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

std::vector<TLayoutTreeModel::TNode*> TModuleSetTreeModel::SourceNodes(const ModuleSets::TDraggedNodes& nodes) const
{
    std::vector<TNode*> out;
    const TLayoutTreeModel* from = nodes.Source == ModuleSets::dsSet ? static_cast<const TLayoutTreeModel*>(this)
                                                                     : m_available;
    // Only the trees of this dialog: the token ties the data to them.
    if (!from || nodes.Token != m_token || from->DragToken() != m_token)
        return out;
    // Ids are resolved at the time of use, in the order they were dragged; one that no longer
    // exists is passed over.
    for (const QString& id : nodes.Ids)
        if (TNode* n = from->FindById(id))
            out.push_back(n);
    return out;
}

// Works out the target without changing anything, so the check during the drag and the drop itself
// follow the same rules. Qt passes row -1 for a drop onto a node or into empty space, and a row
// from 0 up for one between nodes.
bool TModuleSetTreeModel::DropPlace(const ModuleSets::TDraggedNodes& nodes, int row, const QModelIndex& parent,
                                    TDropPlace& place) const
{
    TNode* target = parent.isValid() ? NodeOf(parent) : const_cast<TNode*>(&m_root);
    if (!target)
        return false;
    if (row < 0 && parent.isValid()) {
        // Onto a node: only a folder takes children.
        if (!target->IsFolder())
            return false;
        place = {target, 0};
    } else if (row < 0) {
        // Nothing under the pointer: nodes of the set stay where they are; modules from
        // the list become the first nodes of the set.
        if (nodes.Source == ModuleSets::dsSet)
            return false;
        place = {target, 0};
    } else {
        if (target != &m_root && !target->IsFolder())
            return false;
        // A row past the end means the end: row 5 in a folder with three children becomes 3.
        place = {target, std::min(row, int(target->children.size()))};
    }
    if (nodes.Source == ModuleSets::dsSet) {
        const std::vector<TNode*> dragged = SourceNodes(nodes);
        // Starts at the target itself, so dropping a folder onto itself is refused as well. This
        // holds for copies as much as for moves.
        for (const TNode* p = place.parent; p; p = p->parent)
            if (std::find(dragged.begin(), dragged.end(), p) != dragged.end())
                return false;  // never into its own subtree
    }
    return true;
}

bool TModuleSetTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                          const QModelIndex& parent) const
{
    ModuleSets::TDraggedNodes nodes;
    TDropPlace place;
    // Unresolvable data is refused here already, so the pointer shows no drop where dropMimeData
    // would fail.
    return m_layout && ModuleSets::DecodeNodes(data, nodes) && !SourceNodes(nodes).empty()
           && DropPlace(nodes, row, parent, place);
}

std::unique_ptr<TLayoutTreeModel::TNode> TModuleSetTreeModel::CopySubtree(const TNode& from, TNode* parent)
{
    TTabLayoutRecPtr rec = TTabsLayout::CloneNode(*from.rec);
    // Set before the recursion, as the children take this id as their ParentId.
    rec->Id = FreshId();
    rec->ParentId = parent && parent->rec ? parent->rec->Id : QString();
    rec->Visible = true;
    auto node = std::make_unique<TNode>();
    node->rec = rec.get();
    node->parent = parent;
    // The layout must have the record before the children are copied: FreshId looks there for used
    // numbers, and would otherwise give the same one to a child.
    m_layout->Add(std::move(rec));
    for (const auto& child : from.children)
        node->children.push_back(CopySubtree(*child, node.get()));
    return node;
}

bool TModuleSetTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent)
{
    ModuleSets::TDraggedNodes nodes;
    TDropPlace place;
    if (!m_layout || !ModuleSets::DecodeNodes(data, nodes) || !DropPlace(nodes, row, parent, place))
        return false;
    const std::vector<TNode*> sources = SourceNodes(nodes);
    if (sources.empty())
        return false;
    // Only nodes of the set itself are moved. Modules from the list are copied even if the action
    // says move.
    const bool move = nodes.Source == ModuleSets::dsSet && action == Qt::MoveAction;
    // The dropped nodes arrive together, in their order.
    int at = place.row;
    for (TNode* n : sources) {
        if (!move) {
            InsertNode(place.parent, at++, CopySubtree(*n, place.parent));
            continue;
        }
        TNode* from = n->parent;
        const int old = n->Row();
        // The node is already in place, just after or just before the gap, and beginMoveRows
        // refuses such a move. Dropping A and B of A, B, C at row 0 moves nothing: the gap goes to
        // 1 and then to 2.
        if (from == place.parent && (old == at || old + 1 == at)) {
            at = old + 1;
            continue;
        }
        // Qt wants the target row as counted before the node is taken out; the row after removal
        // is worked out below.
        if (!beginMoveRows(IndexOf(from), old, old, IndexOf(place.parent), at))
            continue;
        std::unique_ptr<TNode> owned = std::move(from->children[size_t(old)]);
        from->children.erase(from->children.begin() + old);
        // Taking out an earlier sibling shifts the gap by one. Moving A in A, B, C, D to row 3
        // inserts at 2, giving B, C, A, D; the next dropped node then goes to row 3, right after
        // A.
        const int to = from == place.parent && old < at ? at - 1 : at;
        owned->parent = place.parent;
        owned->rec->ParentId = place.parent->rec ? place.parent->rec->Id : QString();
        place.parent->children.insert(place.parent->children.begin() + to, std::move(owned));
        endMoveRows();
        at = to + 1;
    }
    // Sent after the tree is complete, with the folder that received the nodes, or an invalid
    // index for the top level.
    Q_EMIT NodesDropped(IndexOf(place.parent));
    return true;
}

// ---- the saved sets ------------------------------------------------------------------------

void TSavedSetsModel::SetNames(const TLayoutNames& names)
{
    beginResetModel();
    m_names = names;
    endResetModel();
}

// Ignores case, so "Study" and "study" count as one set. Gives -1 when there is none.
int TSavedSetsModel::Find(const QString& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TSavedSetsModel::PutChecked(const QString& name)
{
    int row = Find(name);
    if (row < 0) {
        row = int(m_names.size());
        beginInsertRows({}, row, row);
        m_names.push_back({name, true});
        endInsertRows();
        return row;
    }
    // An existing entry keeps its place but takes the spelling just typed, and is ticked even if
    // it was off.
    m_names[size_t(row)] = {name, true};
    Q_EMIT dataChanged(index(row), index(row));
    return row;
}

void TSavedSetsModel::Swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= int(m_names.size()) || b >= int(m_names.size()) || a == b)
        return;
    std::swap(m_names[size_t(a)], m_names[size_t(b)]);
    // The smaller row goes first, as dataChanged needs an ordered range; rows in between are
    // reported too.
    Q_EMIT dataChanged(index(std::min(a, b)), index(std::max(a, b)));
}

void TSavedSetsModel::Remove(int row)
{
    if (row < 0 || row >= int(m_names.size()))
        return;
    beginRemoveRows({}, row, row);
    m_names.erase(m_names.begin() + row);
    endRemoveRows();
}

int TSavedSetsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid parent has rows.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant TSavedSetsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_names.size()))
        return {};
    const TLayoutName& n = m_names[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return n.Name;
    if (role == Qt::CheckStateRole)
        return int(n.Visible ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool TSavedSetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= int(m_names.size()) || role != Qt::CheckStateRole)
        return false;
    // Changes the tick in memory only; it reaches the settings through WriteSetOrder on OK. A
    // partly checked state counts as off.
    m_names[size_t(index.row())].Visible = Qt::CheckState(value.toInt()) == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TSavedSetsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

void TNodeDragView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList indexes;
    for (const QModelIndex& i : selectedIndexes())
        if (i.flags() & Qt::ItemIsDragEnabled)
            indexes << i;
    if (indexes.isEmpty() || !model())
        return;
    // On the filtered module list the model is the proxy, and Qt's proxy maps the indexes back to
    // its source before the ids are collected.
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Moving is preferred where the model allows it, so a plain drag within the set rearranges it,
    // while one from the module list copies.
    const Qt::DropAction preferred = supportedActions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
    // The result is ignored on purpose: dropMimeData has already moved the nodes. Qt's own
    // startDrag would remove the selected rows after a move, and the moved nodes with them.
    drag->exec(supportedActions, preferred);
}
