/*
 * Serves a module's topics to Qt's views as a tree built on demand. An index holds its row and, as
 * internal pointer, the node of its parent, so a leaf needs no object of its own; a row gets a
 * node once its children are asked for. Child counts are cached in the nodes, while subjects and
 * looks are read from the module at each call. Indexes point straight at nodes, so these keep
 * their addresses until SetModule drops them all inside a model reset.
 */
#include "TTopicTreeModel.h"
#include <algorithm>
#include "TfmBookTopicsDrag.h"
#include "zvConst.h"
#include "zvContentType.h"

TTopicTreeModel::TTopicTreeModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<TNode>())
{
}

TTopicTreeModel::~TTopicTreeModel() = default;

// Setting the same module again takes up a changed arrangement, since the cached counts and nodes
// are cleared nowhere else.
void TTopicTreeModel::SetModule(TModulePtr module)
{
    beginResetModel();
    m_module = std::move(module);
    // The old nodes may go only within the reset, which tells the views to forget indexes that
    // still point at them.
    m_root = std::make_unique<TNode>();
    endResetModel();
}

// ---- nodes -----------------------------------------------------------------------------------

TTopicTreeModel::TNode* TTopicTreeModel::ParentNodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : m_root.get();
}

int TTopicTreeModel::CountChildren(TNode* node) const
{
    if (node->Count >= 0)
        return node->Count;
    // Set before the callback and the module are called, so a nested question about this node gets
    // 0 instead of starting a second count. Topics without children keep this 0.
    node->Count = 0;
    // The root is named apart because its topic id is 0, for which TopicHasChildren says no.
    if (m_module && (node == m_root.get() || TopicHasChildren(node->TopicId))) {
        if (OnChildrenCounted)
            OnChildrenCounted(node->TopicId);
        node->Count = std::max(0, m_module->GetChildTopicCount(node->TopicId));
    }
    // The slots are sized once and start empty. NodeOf fills them singly, and a node stays where
    // it is because its slot owns it by pointer.
    node->Children.resize(size_t(node->Count));
    return node->Count;
}

int32_t TTopicTreeModel::ChildTopicId(const TNode* node, int row) const
{
    if (row >= 0 && size_t(row) < node->Children.size() && node->Children[size_t(row)])
        return node->Children[size_t(row)]->TopicId;
    return m_module ? m_module->GetChildTopicId(node->TopicId, row) : 0;
}

// Makes the row's node at the first call and returns the same one afterwards. A row outside its
// parent's count gives null, which callers must check.
TTopicTreeModel::TNode* TTopicTreeModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return m_root.get();
    TNode* parent = ParentNodeOf(index);
    const int row = index.row();
    if (row < 0 || row >= CountChildren(parent))
        return nullptr;
    std::unique_ptr<TNode>& slot = parent->Children[size_t(row)];
    if (!slot) {
        auto node = std::make_unique<TNode>();
        node->Parent = parent;
        node->Row = row;
        node->TopicId = ChildTopicId(parent, row);
        slot = std::move(node);
    }
    return slot.get();
}

bool TTopicTreeModel::TopicHasChildren(int32_t topicId) const
{
    return m_module && topicId != 0 && m_module->TopicHasChildren(topicId);
}

QModelIndex TTopicTreeModel::IndexOfNode(TNode* node) const
{
    if (!node || node == m_root.get())
        return {};
    // The pointer is the node's parent, not the node itself, to match what index() puts in. The
    // root has no row and stands for the invalid index.
    return createIndex(node->Row, 0, node->Parent);
}

// ---- the model's questions -------------------------------------------------------------------

QModelIndex TTopicTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || !m_module)
        return {};
    // Asking for a child is what makes the parent's node: the child's index has to point at it.
    TNode* node = parent.isValid() ? NodeOf(parent) : m_root.get();
    if (!node || row >= CountChildren(node))
        return {};
    return createIndex(row, 0, node);
}

QModelIndex TTopicTreeModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? IndexOfNode(ParentNodeOf(child)) : QModelIndex();
}

int TTopicTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_module || parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return CountChildren(m_root.get());
    // Asked before NodeOf, so that a question about a leaf makes no node.
    if (!TopicHasChildren(TopicId(parent)))
        return 0;
    TNode* node = NodeOf(parent);
    return node ? CountChildren(node) : 0;
}

bool TTopicTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_module && CountChildren(m_root.get()) > 0;
    // The module's yes or no is enough for the expand mark, so a collapsed row is not counted
    // here.
    return TopicHasChildren(TopicId(parent));
}

int32_t TTopicTreeModel::TopicId(const QModelIndex& index) const
{
    if (!index.isValid() || !m_module)
        return 0;
    return ChildTopicId(ParentNodeOf(index), index.row());
}

Qt::ItemFlags TTopicTreeModel::flags(const QModelIndex& index) const
{
    // The invalid index is the empty space beside the rows, which views ask about when something
    // is dragged over it.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TTopicTreeModel::mimeTypes() const
{
    return {TopicsDrag::MimeType()};
}

QVariant TTopicTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_module)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return ShownText(index);
    case RoleTopicId:
        return TopicId(index);
    default:
        return {};
    }
}

// ---- what a row shows ------------------------------------------------------------------------

QString TTopicTreeModel::IndentCommentarySubject(const QString& subject)
{
    // The two-blank ending is tested first, since it also ends in one blank. "3 " gets two blanks
    // in front and one more behind; "3:16  " gets four in front and two more behind.
    if (subject.endsWith(QLatin1String("  ")))
        return QStringLiteral("    ") + subject + QStringLiteral("  ");
    if (subject.endsWith(u' '))
        return QStringLiteral("  ") + subject + u' ';
    return subject;
}

TTopicTreeModel::TLook TTopicTreeModel::CommentaryLook(const QString& subject, int treeMode)
{
    // In the flat list the closing blanks tell the level: two give a plain verse, one a bold
    // chapter, none a bold blue entry. The subject must come untrimmed for this.
    if (treeMode == 0) {
        if (subject.size() <= 1)
            return {};
        if (subject.endsWith(QLatin1String("  ")))
            return {false, false, clNone};
        if (subject.endsWith(u' '))
            return {true, false, clNone};
        return {true, false, clBlue};
    }
    const QString trimmed = subject.trimmed();
    // Verse entries carry the chapter-verse separator; chapters end in their number.
    if (trimmed.contains(ChapterVerseSeparator.isEmpty() ? QStringLiteral(":") : ChapterVerseSeparator))
        return {false, false, clNone};
    // With ":" as separator, "3:16" has already left as plain, "Genesis 3" ends in a digit and is
    // bold black, and "Genesis" falls through to bold blue.
    if (!trimmed.isEmpty() && trimmed.back().isDigit())
        return {true, false, clBlack};
    return {true, false, clBlue};
}

QString TTopicTreeModel::ShownText(const QModelIndex& index) const
{
    const int32_t id = TopicId(index);
    if (!m_module || id == 0)
        return {};
    const QString subject = m_module->GetTopicSubject(id);
    return m_module->GetKind() == mkCommentary ? IndentCommentarySubject(subject) : subject;
}

QString TTopicTreeModel::StaticText(const QModelIndex& index) const
{
    const int32_t id = TopicId(index);
    // A yes here also means that a module is set, so the next line can use it unchecked.
    if (!TopicHasChildren(id))
        return {};
    return u'[' + QString::number(m_module->GetChildTopicCount(id)) + u']';
}

TTopicTreeModel::TLook TTopicTreeModel::Look(const QModelIndex& index) const
{
    const int32_t id = TopicId(index);
    if (!m_module || id == 0)
        return {};
    // The starting look: rows with children are bold, in the tree's text colour.
    TLook look{TopicHasChildren(id), false, clNone};
    if (m_module->GetKind() == mkCommentary) {
        const QString subject = m_module->GetTopicSubject(id);
        // In the flat list a subject of at most one character keeps the starting look, because
        // CommentaryLook would answer with a plain one and take the bold from a row with children.
        if (m_module->TreeMode != 0 || subject.size() > 1)
            look = CommentaryLook(subject, m_module->TreeMode);
    }
    // Rows that only group others, and topics without text, are set apart.
    if (m_module->IsGroupTopic(id))
        return {false, true, clGray};
    // Italics replace bold but the colour stays, so a blue commentary entry without text is blue
    // italic. Group rows have left above with grey.
    if (!m_module->TopicHasContent(id))
        look = {false, true, look.Color};
    return look;
}

bool TTopicTreeModel::IsLinkTopic(const QModelIndex& index) const
{
    const int32_t id = TopicId(index);
    return m_module && id != 0 && !m_module->IsGroupTopic(id)
           && m_module->GetTopicContentType(id, false) == ContentTypes::Meta;
}

// ---- finding a topic -------------------------------------------------------------------------

QModelIndex TTopicTreeModel::FindTopic(int32_t topicId) const
{
    const QModelIndexList found = FindTopics({topicId});
    return found.isEmpty() ? QModelIndex() : found.first();
}

bool TTopicTreeModel::TreeOrderLess(const QModelIndex& a, const QModelIndex& b)
{
    auto rows = [](QModelIndex index) {
        std::vector<int> path;
        for (; index.isValid(); index = index.parent())
            path.push_back(index.row());
        std::reverse(path.begin(), path.end());
        return path;
    };
    // Paths of row numbers from the root down are compared step by step, and a path that is the
    // start of another comes first: {2} before {2, 0} before {3}.
    return rows(a) < rows(b);
}

QModelIndexList TTopicTreeModel::FindTopics(const std::unordered_set<int32_t>& topicIds) const
{
    QModelIndexList result;
    // Each id is struck off this copy when found, so a topic listed in several places is reported
    // at its first row only. Ids that the tree does not hold are left out of the result.
    std::unordered_set<int32_t> wanted = topicIds;
    wanted.erase(0);
    if (!m_module || wanted.empty())
        return result;
    // Tree order over the module's own arrangement, so no row is made on the way; only
    // the rows on the path to the topic are made at the end.
    struct TLevel {
        int32_t ParentId;
        int Count;
        int Row;
    };
    // Bounds the depth: with 10 topics the path holds at most 11 levels, so a branch that leads
    // back to itself cannot grow it without end.
    const int depthLimit = m_module->Topics.Count() + 1;
    std::vector<TLevel> path{{0, CountChildren(m_root.get()), 0}};
    while (!path.empty()) {
        TLevel& level = path.back();
        // A finished level is dropped and its parent moves on, as the parent's row was left
        // standing on the branch just walked.
        if (level.Row >= level.Count) {
            path.pop_back();
            if (!path.empty())
                ++path.back().Row;
            continue;
        }
        const int32_t id = m_module->GetChildTopicId(level.ParentId, level.Row);
        if (wanted.erase(id) > 0) {
            QModelIndex found;
            // Rebuilds the index from the top row down, which makes nodes for the row's ancestors
            // but not for the row itself.
            for (const TLevel& step : path)
                found = index(step.Row, 0, found);
            result.append(found);
            if (wanted.empty())
                return result;
        }
        // A found topic is entered too, since others may lie below it. The push can move the
        // vector, so level must not be used after it.
        if (TopicHasChildren(id) && int(path.size()) < depthLimit) {
            path.push_back({id, m_module->GetChildTopicCount(id), 0});
            continue;
        }
        ++level.Row;
    }
    return result;
}
