// Loading topics, the topic tree and its alphabetic groups, navigation, subject search and
// deletion.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include "TModule.h"
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvSqlite.h"

namespace {

// The sort is stable, so topics that the comparison ranks equal keep the order in which they were
// loaded.
void SortChildren(std::vector<TTopic*>& children)
{
    std::stable_sort(children.begin(), children.end(), TModule::CompareTopicOrder);
}

int IndexInList(const std::vector<TTopic*>& list, const TTopic* topic)
{
    const auto it = std::find(list.begin(), list.end(), topic);
    return it == list.end() ? -1 : int(it - list.begin());
}

} // namespace

void TModule::UnloadTopics()
{
    // The root's list holds bare pointers to topics that Topics owns, so it is dropped before they
    // are destroyed.
    Root.Children.reset();
    Topics.Clear();
    TreeMode = 0;
}

void TModule::WarnInvalidTopicId(int32_t id)
{
    if (InvalidIdWarned)
        return;
    // Raised before the box opens, so a file with many bad ids shows one warning, not one per row.
    InvalidIdWarned = true;
    AppMessageBox(ModuleTexts::TranslateFormat("rc_bookview_warn_invalidid", {Title, QString::number(id), FileName}),
                  MB_OK | MB_ICONWARNING);
}

void TModule::ReadTopicRows()
{
    const QByteArray sql =
        HasHiddenFlags && !ShowHiddenTopics
            ? QByteArray("select a.id, pid, rel_order, subject, content_type from topics a left outer join "
                         "topics_flags b on a.id = b.id where b.hidden is null or b.hidden<>1 order by rel_order")
            : QByteArray("select id, pid, rel_order, subject, content_type from topics order by rel_order");
    TSqlStatement st(Db, sql);
    while (st.Step()) {
        const int32_t id = st.Int(0);
        // These ids have other meanings here: 0 stands for "no parent" and "not found", and -1 is
        // the id CreateAlphaTree2 gives its first group.
        if (id == 0 || id == -1) {
            WarnInvalidTopicId(id);
            continue;
        }
        auto topic = std::make_unique<TTopic>(id, st.Int(1), st.Int(2), st.Text(3), st.Text(4));
        // The bare pointer is taken first because the move below empties topic.
        TTopic* t = topic.get();
        Topics.AddWithKey(id, std::move(topic));
        // A child is not linked yet, since its parent may come later in rel_order; AttachChildren
        // does that once the rows are in.
        if (t->ParentId != 0) {
            TreeMode = 4;
            HasTopicHierarchy = true;
        } else {
            Root.AddChild(t);
        }
    }
}

// A file may name parents in a ring (a topic its own parent, or A under B under A). Such a
// ring would make every walk up the tree endless, so the ring's first topic in load order
// becomes a top-level topic.
void TModule::BreakParentCycles()
{
    // Records the walk that first reached a topic. Meeting the current walk's number means a ring;
    // an older number means that path has already been dealt with. With 5 under 7, 7 under 5 and 9
    // under 7, walk 1 stamps 5 and 7, returns to 5 and makes it top-level, while walk 3 from 9
    // stops at 7, whose stamp is 1. Each topic is stamped once, so long chains are not walked
    // again and again.
    std::unordered_map<const TTopic*, int> stamp;
    bool broke = false;
    for (int i = 0; i < Topics.Count(); ++i) {
        TTopic* start = Topics.Items(i);
        const int walk = i + 1;
        std::vector<TTopic*> path;
        TTopic* t = start;
        while (t && t->ParentId != 0 && !stamp.count(t)) {
            stamp[t] = walk;
            path.push_back(t);
            t = Topics.FindByKey(t->ParentId);
        }
        if (!t || t->ParentId == 0 || stamp[t] != walk)
            continue;
        // t closes a ring made in this walk: the ring runs from t to the end of the path.
        TTopic* first = t;
        for (auto it = std::find(path.begin(), path.end(), t); it != path.end(); ++it)
            if (Topics.IndexOf(*it) < Topics.IndexOf(first))
                first = *it;
        // Clearing the parent here, before AttachChildren runs, keeps the topic from being linked
        // under its old parent as well.
        first->ParentId = 0;
        Root.AddChild(first);
        broke = true;
    }
    // The freed topics were appended behind the top-level ones already loaded, so the list has to
    // be put in order again.
    if (broke && Root.Children)
        SortChildren(*Root.Children);
}

void TModule::AttachChildren()
{
    for (int i = 0; i < Topics.Count(); ++i) {
        TTopic* t = Topics.Items(i);
        if (t->ParentId == 0)
            continue;
        // A topic whose parent is missing or was left out as hidden gets no place in the tree, but
        // stays in Topics and can be found by id.
        if (TTopic* parent = Topics.FindByKey(t->ParentId))
            parent->AddChild(t);
    }
    for (int i = 0; i < Topics.Count(); ++i)
        if (TTopic* t = Topics.Items(i); t->Children)
            SortChildren(*t->Children);
}

// The order of steps matters: rows first, then rings cut, then children linked by the corrected
// parent ids, and alphabetic groups last, as they replace those ids. A failure ends in a message
// box, not an exception, so callers must check afterwards whether topics are loaded.
void TModule::LoadTopics(int mode)
{
    UnloadTopics();
    try {
        HasTopicHierarchy = false;
        ReadTopicRows();
        BreakParentCycles();
        AttachChildren();
        if (mode != 0 && mode != 4)
            SetTopicTreeMode(mode);
        // TreeMode is still 4 at this point if ReadTopicRows met a topic with a parent and no
        // alphabetic mode replaced it; such a module keeps its tree even when mode is 0.
        if (IsBookFamily())
            TreeMode = 4;
        else if (TreeMode != 4)
            TreeMode = uint8_t(mode);
        if (NeedsTopicsWordIndex())
            BuildTopicsWordIndex();
    } catch (const std::exception&) {
        AppMessageBox(ModuleTexts::TranslateFormat("rc_bookview_loadtopics_err", {Title}), MB_OK | MB_ICONERROR);
    }
}

void TModule::SetTopicTreeMode(int mode)
{
    // Mode 4 cannot be restored here, because grouping overwrites the stored parent ids;
    // LoadTopics has to read them again.
    if (mode == TreeMode || mode == 4)
        return;
    TreeMode = uint8_t(mode);
    // The root may point to the groups deleted below, so its list goes first.
    Root.Children.reset();
    // Runs backwards so that a deletion does not shift the entries still to be visited.
    for (int i = Topics.Count() - 1; i >= 0; --i) {
        TTopic* t = Topics.Items(i);
        if (t->IsGroup && t->Children)
            Topics.DeleteWithKey(i, t->Id);
    }
    if (mode >= 1 && mode <= 3)
        CreateAlphaTree2(mode);
}

// Groups the topics by the first charCount characters of their subjects. The key list is sorted
// and its positions shift with each insertion, so a key carries the fixed index of its group as
// data. For one character and "Beth", "Aaron", "Ben", groups[0] holds Beth and Ben and groups[1]
// holds Aaron; sorted, A becomes group -1 and B group -2.
void TModule::CreateAlphaTree2(int charCount)
{
    TTntStringListWin9x keys;
    keys.SetSorted(true);
    keys.SetDuplicates(TTntStringListWin9x::dupIgnore);
    std::vector<std::vector<TTopic*>> groups;
    for (int i = 0; i < Topics.Count(); ++i) {
        TTopic* t = Topics.Items(i);
        QString key = Utf8ToWide(t->Subject);
        // A subject of one unit or none is its own key, so topics with empty subjects share a
        // group with an empty name.
        if (key.size() > 1) {
            int n = charCount;
            if (n < key.size() && key[n - 1].isHighSurrogate())
                ++n;  // never split a character in two
            key = key.left(n);
        }
        int index = 0;
        if (!keys.Find(key, index)) {
            index = keys.AddData(key, qintptr(groups.size()));
            groups.emplace_back();
        }
        groups[size_t(keys.Data(index))].push_back(t);
    }
    for (int i = 0; i < keys.Count(); ++i) {
        const int32_t groupId = -(i + 1);
        auto group = std::make_unique<TTopic>(groupId, 0, i, WideToUtf8(keys.Strings(i)), QByteArray());
        group->IsGroup = true;
        group->Children = std::make_unique<std::vector<TTopic*>>(groups[size_t(keys.Data(i))]);
        // The stored parent is overwritten so that sibling and parent steps stay within the
        // groups.
        for (TTopic* t : *group->Children)
            t->ParentId = groupId;
        Root.AddChild(group.get());
        Topics.AddWithKey(groupId, std::move(group));
    }
}

// ---- questions about the tree ----------------------------------------------------------------

int32_t TModule::GetFirstTopicId()
{
    // Loads on first use. The second test is needed because a failed load or an empty module still
    // leaves no topics.
    if (!TopicsLoaded())
        LoadTopics(0);
    return TopicsLoaded() ? Topics.Items(0)->Id : 0;
}

int TModule::GetChildTopicCount(int32_t parentId) const
{
    // Without a tree the parent is ignored, and the whole list counts as one level.
    if (!HasTopicTree())
        return Topics.Count();
    if (parentId == 0)
        return Root.ChildCount();
    const TTopic* parent = Topics.FindByKey(parentId);
    return parent ? parent->ChildCount() : 0;
}

int32_t TModule::GetChildTopicId(int32_t parentId, int index) const
{
    if (!HasTopicTree())
        return index >= 0 && index < Topics.Count() ? Topics.Items(index)->Id : 0;
    const TTopic* parent = Topics.FindByKey(parentId);
    // Id 0 is never loaded as a topic, so asking for the children of 0 ends up here and gets the
    // top level.
    if (!parent)
        parent = &Root;
    return index >= 0 && index < parent->ChildCount() ? (*parent->Children)[size_t(index)]->Id : 0;
}

bool TModule::TopicHasChildren(int32_t id) const
{
    const TTopic* t = Topics.FindByKey(id);
    return HasTopicTree() && t && t->ChildCount() > 0;
}

bool TModule::IsGroupTopic(int32_t id) const
{
    // Only a loaded node can be a made-up group: an id missing from the list (topics
    // unloaded, a hidden topic reached by a link) is a stored topic or nothing, and
    // calling it a group would let a save skip it as if it had been written.
    const TTopic* t = Topics.FindByKey(id);
    return t && t->IsGroup;
}

// ---- navigation ----------------------------------------------------------------------------

int32_t TModule::NextSiblingId(const TTopic* topic) const
{
    if (topic->ParentId != 0) {
        const TTopic* parent = Topics.FindByKey(topic->ParentId);
        if (!parent || !parent->Children)
            return 0;
        const int i = IndexInList(*parent->Children, topic);
        return i >= 0 && i + 1 < parent->ChildCount() ? (*parent->Children)[size_t(i + 1)]->Id : 0;
    }
    // Top-level topics are found by scanning the list itself. This suits alphabetic groups too, as
    // they are appended to Topics in key order.
    for (int i = Topics.IndexOf(topic) + 1; i < Topics.Count(); ++i)
        if (Topics.Items(i)->ParentId == 0)
            return Topics.Items(i)->Id;
    return 0;
}

int32_t TModule::PreviousSiblingId(const TTopic* topic) const
{
    if (topic->ParentId != 0) {
        const TTopic* parent = Topics.FindByKey(topic->ParentId);
        if (!parent || !parent->Children)
            return 0;
        const int i = IndexInList(*parent->Children, topic);
        return i > 0 ? (*parent->Children)[size_t(i - 1)]->Id : 0;
    }
    for (int i = Topics.IndexOf(topic) - 1; i >= 0; --i)
        if (Topics.Items(i)->ParentId == 0)
            return Topics.Items(i)->Id;
    return 0;
}

int32_t TModule::LastDescendantId(const TTopic* topic) const
{
    // Bounded by the number of topics: no chain of last children is longer than that.
    for (int steps = 0; topic->ChildCount() > 0 && steps <= Topics.Count(); ++steps)
        topic = topic->Children->back();
    return topic->Id;
}

// Steps through the tree in reading order, or through the plain list for flat modules and
// commentaries; 0 means the end. With A holding A1 and A2, followed by B, the steps are A, A1, A2,
// B: A2 has no next sibling, so the search climbs to A and takes B. With intoChildren false, A
// leads straight to B.
int32_t TModule::GetNextTopicId(int32_t id, bool intoChildren)
{
    const TTopic* t = Topics.FindByKey(id);
    if (!t)
        return 0;
    if (TreeMode == 0 || IsCommentaryFamily()) {
        const int i = Topics.IndexOf(t);
        return i + 1 < Topics.Count() ? Topics.Items(i + 1)->Id : 0;
    }
    if (intoChildren && t->ChildCount() > 0)
        return t->Children->front()->Id;
    // Up the parents until one has a next sibling; a chain of parents is never longer than
    // the number of topics.
    for (int steps = 0; t && steps <= Topics.Count(); ++steps) {
        if (const int32_t next = NextSiblingId(t))
            return next;
        if (t->ParentId == 0)
            return 0;
        t = Topics.FindByKey(t->ParentId);
    }
    return 0;
}

int32_t TModule::GetPreviousTopicId(int32_t id, bool toPrevious)
{
    const TTopic* t = Topics.FindByKey(id);
    if (!t)
        return 0;
    if (TreeMode == 0 || IsCommentaryFamily()) {
        const int i = Topics.IndexOf(t);
        return i > 0 ? Topics.Items(i - 1)->Id : 0;
    }
    // With toPrevious false the answer lies below the topic itself: its last descendant, or its
    // own id if it has no children.
    if (!toPrevious)
        return LastDescendantId(t);
    // This reverses the reading order: what comes before a topic is the last descendant of its
    // previous sibling, or its parent if it is the first child. The first top-level topic gives 0
    // through its ParentId.
    if (const int32_t prev = PreviousSiblingId(t)) {
        const TTopic* sibling = Topics.FindByKey(prev);
        return sibling->ChildCount() > 0 ? LastDescendantId(sibling) : prev;
    }
    return t->ParentId;
}

// ---- subjects --------------------------------------------------------------------------------

// Decoding and folding every subject anew took most of a keystroke in the topic box; the
// folded forms stay with the module and only a subject whose bytes changed is folded again.
const QString& TModule::FoldedSubject(int index, const TTopic* topic)
{
    if (m_foldedSubjects.size() != size_t(Topics.Count()))
        m_foldedSubjects.resize(size_t(Topics.Count()));
    TFoldedSubject& slot = m_foldedSubjects[size_t(index)];
    if (!slot.Ready || slot.Subject != topic->Subject) {
        slot.Subject = topic->Subject;
        slot.Folded = Foldings::Fold(Utf8ToWide(topic->Subject));
        slot.Ready = true;
    }
    return slot.Folded;
}

// Puts subjects that start with the text first, then a heading and those that merely contain it.
// Heading and dots carry the data 0, which is no topic's id, so a caller can tell them from real
// entries. Entries are added to result without clearing it.
void TModule::FindTopicsBySubject(const QString& text, TTntStringListWin9x& result)
{
    constexpr int kMaxPrefix = 200;
    constexpr int kMaxAll = 202;
    const QString folded = Foldings::Fold(text);
    std::vector<const TTopic*> inner;
    int prefixCount = 0;
    // The scan goes one past the limit, to 201 prefix matches, so that the dots can be added
    // below.
    for (int i = 0; i < Topics.Count() && prefixCount <= kMaxPrefix; ++i) {
        const TTopic* t = Topics.Items(i);
        const QString& foldedSubject = FoldedSubject(i, t);
        if (!foldedSubject.contains(folded))
            continue;
        if (foldedSubject.startsWith(folded)) {
            result.AddData(Utf8ToWide(t->Subject), t->Id);
            ++prefixCount;
        } else {
            inner.push_back(t);
        }
    }
    int added = prefixCount;
    if (prefixCount < kMaxPrefix && !inner.empty()) {
        result.AddData(Translate("rc_bookview_inline_matches"), 0);
        // With 198 prefix matches and 10 inner ones, four inner ones are added until added is 202,
        // and the dots follow. With 150 and 50 it ends at 200 and no dots appear.
        for (size_t k = 0; k < inner.size() && added < kMaxAll; ++k, ++added)
            result.AddData(Utf8ToWide(inner[k]->Subject), inner[k]->Id);
    }
    if (added > kMaxPrefix)
        result.AddData(QStringLiteral("..."), 0);
}

QString TModule::GetTopicSubject(int32_t id)
{
    QString subject;
    if (TopicsLoaded()) {
        // Once topics are loaded the list alone answers, so an id that is not in it gives an empty
        // subject without a query.
        if (const TTopic* t = Topics.FindByKey(id))
            subject = Utf8ToWide(t->Subject);
    } else if (IsCommentaryFamily()) {
        TSqlStatement st(Db, "select topic_id, bi, ci, fvi, tvi from bible_refs where topic_id=?", {id});
        if (st.Step()) {
            const int tvi = st.Int(4);
            // A tvi of 0 marks a single verse; the end of the range then stays 0 instead of
            // becoming verse 0 of the chapter.
            const TBCVR range{MakeBcv(st.Int(1), st.Int(2), st.Int(3)), tvi ? MakeBcv(st.Int(1), st.Int(2), tvi) : 0};
            subject = GlobalUtils::BcvrToDisplayText(range, 3);
        } else {
            subject = QStringLiteral("- - -");
        }
    } else {
        subject = Utf8ToWide(sql_scalar_text(Db, "select subject from topics where id = ?", {}, {id}));
    }
    return TranslateRcText(subject);
}

bool TModule::TopicExists(int32_t id)
{
    // Asks the database, not the loaded list, so it also finds hidden topics and works before
    // loading.
    return sql_scalar_int(Db, "select count(*) from topics where id=?", 0, {id}) > 0;
}

// ---- deleting --------------------------------------------------------------------------------

bool TModule::DeleteTopic(int32_t id)
{
    try {
        sql_exec_params(Db, "delete from content where topic_id=?", {id});
        static const std::pair<const char*, const char*> tables[] = {
            {"bible_refs", "delete from bible_refs where topic_id=?"},
            {"content_search", "delete from content_search where topic_id=?"},
            {"topics", "delete from topics where id=?"},
            {"topics_wordindex", "delete from topics_wordindex where id=?"},
        };
        // These tables are checked first because a delete from one that is absent would throw and
        // make the call fail.
        for (const auto& [table, sql] : tables)
            if (TableExists(table))
                sql_exec_params(Db, sql, {id});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TModule::DeleteTopicTree(int32_t id, bool withSubtree)
{
    try {
        if (!withSubtree) {
            // The children move up to the deleted topic's parent, which must be read before its
            // row goes. With 3 under 2 under 1, deleting 2 leaves 3 under 1; children of a
            // top-level topic become top-level.
            const int parent = sql_scalar_int(Db, "select pid from topics where id=?", 0, {id});
            sql_exec_params(Db, "update topics set pid=? where pid=?", {parent, id});
            return DeleteTopic(id);
        }
        // Children before their parent; a topic met twice (parents that form a ring) is
        // deleted once and its subtree is not walked again.
        std::vector<int32_t> order;
        std::unordered_set<int32_t> seen{id};
        std::vector<std::pair<int32_t, bool>> stack{{id, false}};
        while (!stack.empty()) {
            // A copy, not a reference, because pop_back destroys the entry.
            auto [current, expanded] = stack.back();
            stack.pop_back();
            if (expanded) {
                order.push_back(current);
                continue;
            }
            // The topic goes back marked as expanded, beneath its children, and is therefore
            // listed after them. If 1 has the children 2 and 3, read in that order, the result is
            // 3, 2, 1.
            stack.push_back({current, true});
            TSqlStatement st(Db, "select id from topics where pid=?", {current});
            while (st.Step())
                if (seen.insert(st.Int(0)).second)
                    stack.push_back({st.Int(0), false});
        }
        // Deleting starts after the whole subtree has been collected, as the walk depends on the
        // pid values of rows that are about to go. The first failure stops it, and since children
        // go first, the topics that remain still have their parents.
        for (const int32_t topic : order)
            if (!DeleteTopic(topic))
                return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
