#pragma once
// The model behind a topics tree: the topics of one study module as the module arranges
// them (flat, grouped on initials, or its own hierarchy), read from the module on demand.
// Nothing is made per topic when a module is loaded: a row is the pair (parent node,
// row), its topic id is asked from the module when needed, and a node object is made
// only for a row that shows its children. A node's children are counted only when the
// module says it has some, so a dictionary of fourteen thousand topics fills the tree
// at once and a collapsed group is never listed.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>
#include <QAbstractItemModel>
#include "TModule.h"
#include "zvColor.h"

class TTopicTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    // The topic id of a row (0 for no row).
    enum { RoleTopicId = Qt::UserRole + 1 };

    // How one row's subject is drawn.
    struct TLook {
        bool Bold = false;
        bool Italic = false;
        TColor Color = clNone;  // clNone: the tree's text colour
    };

    explicit TTopicTreeModel(QObject* parent = nullptr);
    ~TTopicTreeModel() override;

    // Shows the module's topics as the module now arranges them (none for null).
    void SetModule(TModulePtr module);
    const TModulePtr& Module() const { return m_module; }

    int32_t TopicId(const QModelIndex& index) const;
    // The subject as the row shows it (commentary levels indented by blanks).
    QString ShownText(const QModelIndex& index) const;
    // "[" + number of children + "]" for rows with children, else empty.
    QString StaticText(const QModelIndex& index) const;
    TLook Look(const QModelIndex& index) const;
    // Whether the row's topic is a link to another topic (drawn with the link mark).
    bool IsLinkTopic(const QModelIndex& index) const;

    // The first row of the topic in tree order (collapsed branches included); invalid
    // when the module has no such topic.
    QModelIndex FindTopic(int32_t topicId) const;
    // The first row of each of the topics, in tree order, found in one walk.
    QModelIndexList FindTopics(const std::unordered_set<int32_t>& topicIds) const;
    // Whether a comes before b in tree order (parents before their children).
    static bool TreeOrderLess(const QModelIndex& a, const QModelIndex& b);

    // Called with the topic id (0: the root) each time a node's children are counted;
    // tests watch that collapsed branches are never listed.
    std::function<void(int32_t topicId)> OnChildrenCounted;

    // Subjects of commentaries end in blanks that tell their level: one blank a chapter
    // entry, two a verse entry. Shown with that level's indent.
    static QString IndentCommentarySubject(const QString& subject);
    // The look of a commentary subject by the tree mode (0 the flat list).
    static TLook CommentaryLook(const QString& subject, int treeMode);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Dragged topics are answered by the tree itself (TfmBookTopics::vtDragDrop); the
    // model only names what it takes, so the tree shows where a drop would land.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

private:
    // A row that shows (or may show) children. Children are counted on the first ask;
    // their node objects are made one by one as their own children are asked for.
    struct TNode {
        TNode* Parent = nullptr;
        int Row = 0;
        int32_t TopicId = 0;
        int Count = -1;  // -1: not counted yet
        std::vector<std::unique_ptr<TNode>> Children;
    };

    // The node whose children the index's row belongs to (the root for top rows).
    TNode* ParentNodeOf(const QModelIndex& index) const;
    // The node of the row itself, made when missing.
    TNode* NodeOf(const QModelIndex& index) const;
    int CountChildren(TNode* node) const;
    int32_t ChildTopicId(const TNode* node, int row) const;
    bool TopicHasChildren(int32_t topicId) const;
    QModelIndex IndexOfNode(TNode* node) const;

    TModulePtr m_module;
    std::unique_ptr<TNode> m_root;
};
