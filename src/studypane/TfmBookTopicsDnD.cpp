// Dropping dragged topics onto a topics tree: which drops are taken, and how a drop copies
// or moves topics into the target module inside module transactions.
//
// The target module is written first and committed before the source module's deletes
// are: a target that fails to commit (a full disk, a read-only file, a refused insert)
// rolls the source back with it, and a crash between the two commits leaves the topics in
// both modules instead of in neither.
#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <QApplication>
#include <QItemSelection>
#include <QScrollBar>
#include "TCommentary.h"
#include "TDictionary.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookTopicsDrag.h"
#include "TfmBookTopicsDropTree.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeFormat.h"

namespace {

using TAttach = TDropTree::TAttach;

// Longest list of references the overwrite question shows.
constexpr int OverwriteListLimit = 500;

bool IsDictionaryFamily(TModuleKind kind)
{
    return kind == mkDictionary || kind == mkBook || kind == mkMedia || kind == mkVirtualBook;
}

bool ShiftStateKeyHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// Inside one tree a plain drag moves and a key makes it copy; between trees the other way
// round. Topics of a publisher's module are only ever copied.
Qt::DropAction DropEffect(bool sameTree, Qt::KeyboardModifiers modifiers, const TModule& source)
{
    const bool move = sameTree != ShiftStateKeyHeld(modifiers);
    return move && source.IsUserModule() ? Qt::MoveAction : Qt::CopyAction;
}

// The verse ranges a subject names; a subject that names no verse but a book stands for
// that whole book.
TBCVRs SubjectRanges(const QString& subject)
{
    TBCVRs ranges;
    std::vector<int> starts, ends;
    Utils::FindReferences(subject, ranges, starts, ends, 0, 0);
    if (ranges.empty()) {
        const int book = Utils::FindBookByName(subject.trimmed());
        if (book >= 1 && book <= MaxBook)
            ranges.push_back(BcvToBcvr(MakeBcv(book, 0, 0)));
    }
    return ranges;
}

// One verse is kept with an empty end; the commentary stores it with both ends set.
TBCVR Normalized(TBCVR range)
{
    if (range.Last == 0)
        range.Last = range.First;
    return range;
}

QString DisplayText(const TBCVR& range)
{
    try {
        return GlobalUtils::BcvrToDisplayText(range, 3);
    } catch (const std::exception&) {
        return {};
    }
}

// The state shown while a drop works, taken back however it ends.
class TDropBusy {
public:
    explicit TDropBusy(QWidget* tree) : m_tree(tree)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree->setUpdatesEnabled(false);
    }
    ~TDropBusy()
    {
        Utils::ClearStatus();
        if (m_tree)
            m_tree->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TDropBusy(const TDropBusy&) = delete;
    TDropBusy& operator=(const TDropBusy&) = delete;

private:
    QPointer<QWidget> m_tree;
};

void RollbackQuietly(TModule& module)
{
    try {
        module.RollbackTransaction();
    } catch (const std::exception&) {
        // The level is closed either way; the failure that led here is the one reported.
    }
}

// The expanded rows of a tree by topic, to open again after it is rebuilt.
void CollectExpanded(const TTopicTreeView& view, const TTopicTreeModel& model, const QModelIndex& parent,
                     std::unordered_set<int32_t>& ids)
{
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (!model.hasChildren(index) || !view.isExpanded(index))
            continue;
        ids.insert(model.TopicId(index));
        CollectExpanded(view, model, index, ids);
    }
}

} // namespace

// One drop, from the checks of the dragged topics to the rebuilt trees.
class TTopicsDrop {
public:
    TTopicsDrop(TfmBookTopics& target, const TopicsDrag::TSource& source, Qt::DropAction effect, TAttach attach,
                int32_t reference, bool onNode)
        : m_target(target), m_sourceFrame(source.Frame), m_src(source.Module), m_dst(target.Module()),
          m_sameTree(source.Frame == &target), m_move(effect == Qt::MoveAction), m_attach(attach),
          m_reference(reference), m_onNode(onNode), m_selected(source.TopicIds), m_tree(*m_dst)
    {
        IndexSourceOrder();
    }

    void Run();

private:
    // ---- the source tree, as its module arranges it -------------------------------------
    void IndexSourceOrder();
    int32_t SourceParent(int32_t id) const;
    std::vector<int32_t> SourceChildren(int32_t id) const;
    bool IsGroup(int32_t id) const { return m_src->IsGroupTopic(id); }
    QString SourceSubject(int32_t id) const;
    // The ids with every topic of their subtrees, in tree order.
    std::vector<int32_t> CollectSubtrees(const std::vector<int32_t>& ids) const;
    // The selected topics that no selected topic contains, in tree order; a grouping row
    // stands for its members.
    std::vector<int32_t> TopmostItems() const;
    void AppendMembers(int32_t id, std::vector<int32_t>& items) const;

    // ---- questions before anything is written ------------------------------------------
    bool CheckCommentaryConversion();
    bool ConfirmCommentOverwrite();
    TBCVR TargetRange(int32_t sourceId) const;

    // ---- writing -----------------------------------------------------------------------
    void ProcessItem(int32_t item);
    int32_t CopyTopic(int32_t sourceId);
    void StreamChildren(int32_t sourceParent, int32_t newParent, int32_t& lastPlaced);
    void Place(int32_t newId, TAttach attach, int32_t reference);
    struct TPosition {
        int32_t Parent = 0, Previous = 0, Next = 0;
    };
    TPosition PositionOf(int32_t id);
    void ApplyNodePosition(int32_t id, const TPosition& position, bool preferNext);
    void WriteCreatedPositions();
    bool AskUndo(const std::exception& e);
    bool EndTransactions(bool undo);

    // ---- afterwards --------------------------------------------------------------------
    void ReloadTrees(bool undone);

    TfmBookTopics& m_target;
    QPointer<TfmBookTopics> m_sourceFrame;
    TModulePtr m_src, m_dst;
    bool m_sameTree, m_move;
    TAttach m_attach;
    int32_t m_reference;
    bool m_onNode;
    std::vector<int32_t> m_selected;
    std::unordered_map<int32_t, int> m_sourceOrder;
    TDropTree m_tree;
    std::vector<int32_t> m_created;   // placed new topics, to write their order
    std::vector<int32_t> m_newIds;    // every new topic id
    std::vector<int32_t> m_dropped;   // the new or moved topic of each item
    std::unordered_set<int32_t> m_deleted;  // source topics moved away
};

// ---- the source tree -------------------------------------------------------------------------

void TTopicsDrop::IndexSourceOrder()
{
    // One walk over the arrangement gives every row its place in tree order.
    int next = 0;
    std::vector<std::pair<int32_t, int>> stack{{0, 0}};
    const int depthLimit = m_src->Topics.Count() + 1;
    while (!stack.empty()) {
        auto& [parent, row] = stack.back();
        if (row >= m_src->GetChildTopicCount(parent) || (parent != 0 && !m_src->HasTopicTree())) {
            stack.pop_back();
            continue;
        }
        const int32_t id = m_src->GetChildTopicId(parent, row++);
        if (!m_sourceOrder.emplace(id, next++).second)
            continue;
        if (m_src->TopicHasChildren(id) && int(stack.size()) < depthLimit)
            stack.push_back({id, 0});
    }
}

int32_t TTopicsDrop::SourceParent(int32_t id) const
{
    if (!m_src->HasTopicTree())
        return 0;
    const TTopic* topic = m_src->Topics.FindByKey(id);
    return topic ? topic->ParentId : 0;
}

std::vector<int32_t> TTopicsDrop::SourceChildren(int32_t id) const
{
    std::vector<int32_t> children;
    if (!m_src->TopicHasChildren(id))
        return children;
    const int count = m_src->GetChildTopicCount(id);
    for (int i = 0; i < count; ++i)
        children.push_back(m_src->GetChildTopicId(id, i));
    return children;
}

QString TTopicsDrop::SourceSubject(int32_t id) const
{
    const QString subject = m_src->GetTopicSubject(id);
    // A commentary's subjects end in blanks that only tell its tree their level.
    return m_src->GetKind() == mkCommentary ? subject.trimmed() : subject;
}

std::vector<int32_t> TTopicsDrop::CollectSubtrees(const std::vector<int32_t>& ids) const
{
    std::vector<int32_t> all;
    std::unordered_set<int32_t> seen;
    std::vector<int32_t> stack(ids.rbegin(), ids.rend());
    while (!stack.empty()) {
        const int32_t id = stack.back();
        stack.pop_back();
        if (!seen.insert(id).second)
            continue;
        all.push_back(id);
        const std::vector<int32_t> children = SourceChildren(id);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return all;
}

void TTopicsDrop::AppendMembers(int32_t id, std::vector<int32_t>& items) const
{
    if (!IsGroup(id)) {
        items.push_back(id);
        return;
    }
    for (const int32_t child : SourceChildren(id))
        AppendMembers(child, items);
}

std::vector<int32_t> TTopicsDrop::TopmostItems() const
{
    const std::unordered_set<int32_t> selected(m_selected.begin(), m_selected.end());
    std::vector<int32_t> tops;
    for (const int32_t id : m_selected) {
        bool inside = false;
        int guard = int(m_sourceOrder.size()) + 1;
        for (int32_t up = SourceParent(id); up != 0 && !inside && guard-- > 0; up = SourceParent(up))
            inside = selected.count(up) > 0;
        if (!inside)
            tops.push_back(id);
    }
    std::sort(tops.begin(), tops.end(), [this](int32_t a, int32_t b) {
        const auto ia = m_sourceOrder.find(a), ib = m_sourceOrder.find(b);
        return (ia == m_sourceOrder.end() ? INT_MAX : ia->second) < (ib == m_sourceOrder.end() ? INT_MAX : ib->second);
    });
    std::vector<int32_t> items;
    for (const int32_t id : tops)
        AppendMembers(id, items);
    return items;
}

// ---- questions -------------------------------------------------------------------------------

bool TTopicsDrop::CheckCommentaryConversion()
{
    std::unordered_set<int32_t> skipped;
    bool asked = false;
    for (const int32_t id : CollectSubtrees(m_selected)) {
        if (IsGroup(id) || SubjectRanges(SourceSubject(id)).size() == 1)
            continue;
        if (!asked) {
            asked = true;
            if (AppMessageBox(Translate("rc_bookview_dnd_cannot_convert"), MB_YESNO | MB_ICONWARNING, &m_target)
                != IDYES)
                return false;
        }
        // The topic cannot travel, nor can any topic that would carry it along.
        int guard = int(m_sourceOrder.size()) + 1;
        for (int32_t up = id; up != 0 && guard-- > 0; up = SourceParent(up))
            skipped.insert(up);
    }
    if (skipped.empty())
        return true;
    std::erase_if(m_selected, [&](int32_t id) { return skipped.count(id) > 0; });
    if (m_sourceFrame) {
        QItemSelection rows;
        for (const QModelIndex& row : m_sourceFrame->Model()->FindTopics(skipped))
            rows.select(row, row);
        m_sourceFrame->vt->selectionModel()->select(rows, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    return true;
}

bool TTopicsDrop::ConfirmCommentOverwrite()
{
    auto* commentary = dynamic_cast<TCommentary*>(m_dst.get());
    if (!commentary)
        return true;
    // An entry already there is overwritten, and so is one that an earlier dragged topic
    // of the same range would have written.
    std::set<std::pair<TBCV, TBCV>> dragged;
    int count = 0;
    QStringList shown;
    for (const int32_t id : CollectSubtrees(m_selected)) {
        if (IsGroup(id))
            continue;
        TBCVR range;
        if (m_src->GetKind() == mkCommentary) {
            range = m_src->GetTopicVerseRange(id);
        } else {
            const TBCVRs ranges = SubjectRanges(SourceSubject(id));
            if (ranges.size() != 1)
                continue;
            range = ranges.front();
        }
        if (range.First == 0)
            continue;
        range = Normalized(range);
        const int32_t existing = commentary->FindExactComment(range);
        const bool overwrites = existing != 0 && !(m_src == m_dst && existing == id);
        const bool repeated = !dragged.insert({range.First, range.Last}).second;
        if (overwrites || repeated) {
            ++count;
            shown.append(DisplayText(range));
        }
    }
    if (count == 0)
        return true;
    QString list = shown.join(QStringLiteral(", "));
    if (list.size() > OverwriteListLimit)
        list = list.left(OverwriteListLimit) + QStringLiteral("...");
    return AppMessageBox(TranslateFormat("rc_bookview_dnd_cmt_exist", {count, list}),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, &m_target)
           == IDYES;
}

TBCVR TTopicsDrop::TargetRange(int32_t sourceId) const
{
    const QString subject = SourceSubject(sourceId);
    if (m_src->GetKind() == mkCommentary) {
        const TBCVR range = m_src->GetTopicVerseRange(sourceId);
        if (range.First != 0)
            return Normalized(range);
    } else if (const TBCVRs ranges = SubjectRanges(subject); ranges.size() == 1) {
        return Normalized(ranges.front());
    }
    throw EZvError(QStringLiteral("Cannot convert [") + subject + QStringLiteral("] to a valid verse reference."));
}

// ---- writing ---------------------------------------------------------------------------------

int32_t TTopicsDrop::CopyTopic(int32_t sourceId)
{
    const QString subject = SourceSubject(sourceId);
    Utils::ShowStatus(TranslateFormat("rc_bookview_dnd_copying", {subject}));
    QByteArray content;
    m_src->GetTopicContent(sourceId, content, true);
    const QByteArray contentType = m_src->GetTopicContentType(sourceId, true);
    const QString plainText = m_dst->ContentToPlainText(content, contentType);
    int32_t id = 0;
    if (auto* commentary = dynamic_cast<TCommentary*>(m_dst.get())) {
        id = commentary->GetOrAddCommentTopic(TargetRange(sourceId));
        if (id != 0 && !commentary->SetCommentContent(id, content, plainText))
            id = 0;
    } else if (auto* dictionary = dynamic_cast<TDictionary*>(m_dst.get())) {
        id = dictionary->AddTopic(subject, content, false, false, 0, plainText);
    }
    if (id == 0)
        throw EZvError(QStringLiteral("Failed to add topic"));
    if (!contentType.isEmpty())
        m_dst->SetTopicContentType(id, contentType);
    // Moving an entry onto itself (the same commentary in another pane) leaves it be.
    const bool itself = m_src == m_dst && id == sourceId;
    if (m_move && m_src->IsUserModule() && !itself) {
        if (!m_src->DeleteTopic(sourceId))
            throw EZvError(QStringLiteral("Failed to delete topic"));
        m_deleted.insert(sourceId);
        if (m_src == m_dst)
            m_tree.Remove(sourceId);
    }
    m_newIds.push_back(id);
    return id;
}

void TTopicsDrop::Place(int32_t newId, TAttach attach, int32_t reference)
{
    if (m_dst->GetKind() == mkCommentary)
        return;  // entries stand in verse order; there is no order to write
    m_tree.Place(newId, attach, reference);
    m_created.push_back(newId);
}

void TTopicsDrop::StreamChildren(int32_t sourceParent, int32_t newParent, int32_t& lastPlaced)
{
    // A dictionary is one flat list: a subtree arrives as a run of topics in tree order.
    const bool flat = m_dst->GetKind() == mkDictionary;
    for (const int32_t child : SourceChildren(sourceParent)) {
        if (IsGroup(child)) {
            StreamChildren(child, newParent, lastPlaced);
            continue;
        }
        const int32_t id = CopyTopic(child);
        if (flat)
            Place(id, TAttach::After, lastPlaced);
        else
            Place(id, TAttach::LastChild, newParent);
        lastPlaced = id;
        StreamChildren(child, id, lastPlaced);
    }
}

void TTopicsDrop::ProcessItem(int32_t item)
{
    if (m_move && m_sameTree) {
        // Relinking: the topic keeps its id and its subtree, and only its place is written.
        if (item == m_reference)
            return;
        m_tree.Place(item, m_attach, m_reference);
        ApplyNodePosition(item, PositionOf(item), false);
        m_dropped.push_back(item);
        return;
    }
    const int32_t id = CopyTopic(item);
    Place(id, m_attach, m_reference);
    m_dropped.push_back(id);
    int32_t lastPlaced = id;
    StreamChildren(item, id, lastPlaced);
}

TTopicsDrop::TPosition TTopicsDrop::PositionOf(int32_t id)
{
    return {m_tree.ParentOf(id), m_tree.PreviousSibling(id), m_tree.NextSibling(id)};
}

void TTopicsDrop::ApplyNodePosition(int32_t id, const TPosition& position, bool preferNext)
{
    if (auto* book = dynamic_cast<TBook*>(m_dst.get()))
        book->SetTopicParent(id, position.Parent);
    auto* dictionary = dynamic_cast<TDictionary*>(m_dst.get());
    if (!dictionary)
        return;
    // Follow the preferred neighbour, else the other one.
    const bool useNext = preferNext ? position.Next != 0 : position.Previous == 0;
    const int32_t neighbour = useNext ? position.Next : position.Previous;
    const bool before = useNext;
    if (neighbour == 0)
        return;  // alone among its siblings: its place is already right
    if (!dictionary->MoveTopic(id, neighbour, before))
        throw EZvError(QStringLiteral("Failed to place topic"));
}

void TTopicsDrop::WriteCreatedPositions()
{
    if (m_created.empty() || !IsDictionaryFamily(m_dst->GetKind()))
        return;
    std::vector<std::pair<std::vector<int>, int32_t>> sorted;
    for (const int32_t id : m_created)
        sorted.push_back({m_tree.PathOf(id), id});
    std::sort(sorted.begin(), sorted.end());
    // At the very top of the tree there is no topic before the first one to follow, so
    // the order is written backwards, each topic before the one after it.
    const bool preferNext = sorted.front().first == std::vector<int>{0};
    if (preferNext)
        std::reverse(sorted.begin(), sorted.end());
    // Each topic is placed next to a sibling that already stands where it belongs: one
    // placed before it in this loop, or one that was there before the drop. A new sibling
    // still waiting for its own place is passed over.
    std::unordered_set<int32_t> waiting;
    for (const auto& entry : sorted)
        waiting.insert(entry.second);
    const auto isWaiting = [&waiting](int32_t id) { return waiting.count(id) > 0; };
    std::vector<std::pair<int32_t, TPosition>> positions;
    for (const auto& [path, id] : sorted) {
        waiting.erase(id);
        positions.push_back(
            {id, {m_tree.ParentOf(id), m_tree.PreviousSibling(id, isWaiting), m_tree.NextSibling(id, isWaiting)}});
    }
    // The new topics are written; the module must know them before they are placed.
    m_dst->LoadTopics(m_dst->TreeMode);
    for (const auto& [id, position] : positions)
        ApplyNodePosition(id, position, preferNext);
}

bool TTopicsDrop::AskUndo(const std::exception& e)
{
    return AppMessageBox(TranslateFormat("rc_bookview_dnd_err", {ExceptionMessage(e)}), MB_YESNO | MB_ICONWARNING,
                         &m_target)
           == IDYES;
}

bool TTopicsDrop::EndTransactions(bool undo)
{
    if (undo) {
        RollbackQuietly(*m_src);
        RollbackQuietly(*m_dst);
        return false;
    }
    try {
        m_dst->CommitTransaction();
    } catch (const std::exception& e) {
        // Nothing reached the target: the source keeps every topic.
        RollbackQuietly(*m_src);
        AppMessageBox(TranslateFormat("rc_bookview_dnd_failed", {m_dst->GetDisplayName(), ExceptionMessage(e)}),
                      MB_OK | MB_ICONERROR, &m_target);
        return false;
    }
    try {
        m_src->CommitTransaction();
    } catch (const std::exception& e) {
        // The copies are in the target and the originals stay where they were.
        AppMessageBox(TranslateFormat("rc_bookview_dnd_srcfailed", {m_src->GetDisplayName(), ExceptionMessage(e)}),
                      MB_OK | MB_ICONERROR, &m_target);
    }
    return true;
}

void TTopicsDrop::Run()
{
    if (m_dst->GetKind() == mkDictionary && m_dst->TreeMode >= 1 && m_dst->TreeMode <= 3) {
        AppMessageBox(Translate("rc_bookview_dnd_dct_groupinitials"), MB_OK | MB_ICONINFORMATION, &m_target);
        return;
    }
    if (m_dst->GetKind() == mkCommentary && IsDictionaryFamily(m_src->GetKind()) && !CheckCommentaryConversion())
        return;
    if (m_dst->GetKind() == mkCommentary && !ConfirmCommentOverwrite())
        return;
    std::vector<int32_t> items = TopmostItems();
    if (items.empty())
        return;
    try {
        m_dst->BuildSearchIndex(true, false);
    } catch (const std::exception& e) {
        AppMessageBox(TranslateFormat("rc_bookview_dnd_failed", {m_dst->GetDisplayName(), ExceptionMessage(e)}),
                      MB_OK | MB_ICONERROR, &m_target);
        return;
    }

    bool undo = false;
    bool written = false;
    {
        TDropBusy busy(m_target.vt);
        m_target.vt->selectionModel()->clearSelection();
        m_dst->BeginTransaction();
        try {
            m_src->BeginTransaction();
        } catch (const std::exception& e) {
            RollbackQuietly(*m_dst);
            AppMessageBox(TranslateFormat("rc_bookview_dnd_failed", {m_src->GetDisplayName(), ExceptionMessage(e)}),
                          MB_OK | MB_ICONERROR, &m_target);
            return;
        }
        // Each item lands at the same place, so the order of working keeps them in order:
        // before the target first to last, after it or as its first child last to first.
        const bool forward = m_attach == TAttach::Before || m_attach == TAttach::LastChild || m_reference == 0;
        if (!forward)
            std::reverse(items.begin(), items.end());
        for (const int32_t item : items) {
            try {
                ProcessItem(item);
            } catch (const std::exception& e) {
                if ((undo = AskUndo(e)))
                    break;
            }
        }
        if (!undo) {
            try {
                WriteCreatedPositions();
            } catch (const std::exception& e) {
                undo = AskUndo(e);
            }
        }
        written = EndTransactions(undo);
        m_dst->LoadTopics(m_dst->TreeMode);
        if (m_src != m_dst)
            m_src->LoadTopics(m_src->TreeMode);
    }
    ReloadTrees(!written);
    if (m_target.OnDnDOccured)
        m_target.OnDnDOccured(&m_target, m_sourceFrame ? m_sourceFrame->vt : nullptr, m_target.vt, m_src.get(),
                              m_dst.get());
}

// ---- afterwards ------------------------------------------------------------------------------

void TTopicsDrop::ReloadTrees(bool undone)
{
    // Both trees show their modules as reloaded; rows keep their expansion, and the
    // dropped topics are selected in the target (its old selection after an undo).
    auto rebuild = [](TfmBookTopics& frame, const std::vector<int32_t>& select, bool keepSelection) {
        std::unordered_set<int32_t> expanded;
        CollectExpanded(*frame.vt, *frame.Model(), {}, expanded);
        if (!keepSelection)
            frame.m_savedIds.clear();
        frame.LoadTree(frame.Module());
        for (const QModelIndex& row : frame.Model()->FindTopics(expanded))
            frame.vt->expand(row);
        frame.RestoreSelection(select);
    };
    if (m_sourceFrame && m_sourceFrame != &m_target) {
        m_sourceFrame->SaveSelection(true);
        std::erase_if(m_sourceFrame->m_savedIds, [this](int32_t id) { return m_deleted.count(id) > 0; });
        rebuild(*m_sourceFrame, {}, true);
    }
    // A commentary shows its entries in verse order: every new entry is selected.
    const std::vector<int32_t>& dropped = m_dst->GetKind() == mkCommentary ? m_newIds : m_dropped;
    rebuild(m_target, undone ? std::vector<int32_t>{} : dropped, undone);
    if (m_onNode && !undone) {
        const QModelIndex node = m_target.Model()->FindTopic(m_reference);
        if (node.isValid()) {
            m_target.vt->expand(node);
            m_target.vt->setRootIsDecorated(true);
        }
    }
    if (!undone && !m_dropped.empty()) {
        const QModelIndex first = m_target.Model()->FindTopic(m_dropped.front());
        if (first.isValid())
            m_target.vt->scrollTo(first, QAbstractItemView::EnsureVisible);
    }
    m_target.vt->viewport()->update();
    if (m_sourceFrame)
        m_sourceFrame->vt->viewport()->update();
}

// ---- the frame's answers ---------------------------------------------------------------------

bool TfmBookTopics::vtDragOver(const QMimeData* data, const QModelIndex& target,
                               TDropMode mode, Qt::KeyboardModifiers modifiers,
                               Qt::DropAction& effect)
{
    TopicsDrag::TSource source;
    if (!TopicsDrag::Resolve(data, source))
        return false;
    const TModulePtr& module = Module();
    if (!module || module->GetKind() == mkReadingPlan)
        return false;
    const bool sameTree = source.Frame == this;
    effect = DropEffect(sameTree, modifiers, *source.Module);
    // Topics cannot go into their own subtree: the tree would become a ring, or (moved
    // from another pane) lose the parent they were put under.
    if (target.isValid() && source.Module == module) {
        const std::unordered_set<int32_t> dragged(source.TopicIds.begin(), source.TopicIds.end());
        for (QModelIndex up = target.parent(); up.isValid(); up = up.parent())
            if (dragged.count(m_model->TopicId(up)))
                return false;
        if (!sameTree && effect == Qt::MoveAction && dragged.count(m_model->TopicId(target)))
            return false;
    }
    if (module->GetKind() == mkDictionary && target.isValid() && mode == TDropMode::OnNode)
        return false;  // a dictionary is a list: topics go between others, never under one
    if (module->GetKind() == mkCommentary && sameTree)
        return false;
    return module->IsUserModule();
}

void TfmBookTopics::vtDragDrop(const QMimeData* data, const QModelIndex& target,
                               TDropMode mode, Qt::KeyboardModifiers modifiers)
{
    Qt::DropAction effect = Qt::CopyAction;
    TopicsDrag::TSource source;
    if (!vtDragOver(data, target, mode, modifiers, effect) || !TopicsDrag::Resolve(data, source)
        || source.Module->GetKind() == mkReadingPlan)
        return;
    SaveSelection(true);
    const int32_t reference = m_model->TopicId(target);
    TAttach attach = TAttach::Before;
    if (reference == 0)
        attach = TAttach::LastChild;
    else if (mode == TDropMode::OnNode)
        attach = TAttach::FirstChild;
    else if (mode == TDropMode::Below)
        attach = TAttach::After;
    TTopicsDrop drop(*this, source, effect, attach, reference, attach == TAttach::FirstChild);
    drop.Run();
}
