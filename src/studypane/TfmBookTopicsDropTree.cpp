/*
 * Keeps an editable picture of the topic order over a module that it only reads. Sibling lists are
 * copied from the module on first use, and a second map records the parent of each topic moved or
 * removed here. Place and Remove update both maps together, and lookups ask the parent map before
 * falling back to the module.
 */
#include "TfmBookTopicsDropTree.h"
#include <algorithm>

namespace {

// Differs from 0, which as a parent means the top level.
constexpr int32_t Removed = INT32_MIN;

} // namespace

// References to these lists survive later insertions into the map, so callers can hold one while
// IndexIn loads another.
std::vector<int32_t>& TDropTree::Children(int32_t parent)
{
    auto found = m_children.find(parent);
    if (found != m_children.end())
        return found->second;
    std::vector<int32_t> list;
    // Topics the drop made are not in the module's arrangement yet, and a flat list has no
    // children at all: those start empty.
    if (parent == 0 || (m_module.HasTopicTree() && m_module.Topics.FindByKey(parent))) {
        const int count = m_module.GetChildTopicCount(parent);
        list.reserve(size_t(std::max(0, count)));
        for (int i = 0; i < count; ++i)
            list.push_back(m_module.GetChildTopicId(parent, i));
    }
    return m_children.emplace(parent, std::move(list)).first->second;
}

int32_t TDropTree::ParentOf(int32_t id) const
{
    // A removed topic reports 0 just like a top-level one; only IndexIn, giving -1, tells them
    // apart.
    if (const auto placed = m_parent.find(id); placed != m_parent.end())
        return placed->second == Removed ? 0 : placed->second;
    if (!m_module.HasTopicTree())
        return 0;
    const TTopic* topic = m_module.Topics.FindByKey(id);
    return topic ? topic->ParentId : 0;
}

int TDropTree::IndexIn(int32_t parent, int32_t id)
{
    const std::vector<int32_t>& list = Children(parent);
    const auto at = std::find(list.begin(), list.end(), id);
    return at == list.end() ? -1 : int(at - list.begin());
}

void TDropTree::Remove(int32_t id)
{
    // The parent has to be read before the mark below overwrites it. The topic's own child list is
    // left alone, which keeps its subtree attached.
    const int32_t parent = ParentOf(id);
    if (const int at = IndexIn(parent, id); at >= 0)
        Children(parent).erase(Children(parent).begin() + at);
    m_parent[id] = Removed;
}

void TDropTree::Place(int32_t id, TAttach attach, int32_t reference)
{
    const bool standing = m_parent.find(id) == m_parent.end() ? m_module.Topics.FindByKey(id) != nullptr
                                                               : m_parent[id] != Removed;
    // Leaving the old place first keeps the index right: moving 5 after 9 in 5, 7, 9 leaves 7, 9,
    // finds 9 at 1 and inserts at 2, giving 7, 9, 5.
    if (standing)
        Remove(id);
    int32_t parent = 0;
    int at = -1;
    // Reference 0 appends to the top level whatever the attach mode.
    if (reference == 0 || attach == TAttach::LastChild) {
        parent = attach == TAttach::LastChild ? reference : 0;
        at = int(Children(parent).size());
    } else if (attach == TAttach::FirstChild) {
        parent = reference;
        at = 0;
    } else {
        parent = ParentOf(reference);
        at = IndexIn(parent, reference);
        if (at < 0)
            at = int(Children(parent).size());
        else if (attach == TAttach::After)
            ++at;
    }
    std::vector<int32_t>& list = Children(parent);
    list.insert(list.begin() + std::clamp(at, 0, int(list.size())), id);
    m_parent[id] = parent;
}

int32_t TDropTree::PreviousSibling(int32_t id, const std::function<bool(int32_t)>& skip)
{
    const int32_t parent = ParentOf(id);
    const std::vector<int32_t>& list = Children(parent);
    for (int at = IndexIn(parent, id) - 1; at >= 0; --at)
        if (!skip || !skip(list[size_t(at)]))
            return list[size_t(at)];
    return 0;
}

int32_t TDropTree::NextSibling(int32_t id, const std::function<bool(int32_t)>& skip)
{
    const int32_t parent = ParentOf(id);
    const std::vector<int32_t>& list = Children(parent);
    const int at = IndexIn(parent, id);
    // Without this check, -1 + 1 would start at index 0 and return an unrelated first topic.
    if (at < 0)
        return 0;
    for (size_t next = size_t(at) + 1; next < list.size(); ++next)
        if (!skip || !skip(list[next]))
            return list[next];
    return 0;
}

std::vector<int> TDropTree::PathOf(int32_t id)
{
    std::vector<int> path;
    // A ring in damaged parent data must not hang the drop: no path is longer than the
    // number of topics.
    const int limit = m_module.Topics.Count() + int(m_parent.size()) + 1;
    for (int32_t at = id; at != 0 && int(path.size()) < limit; at = ParentOf(at))
        path.push_back(IndexIn(ParentOf(at), at));
    // Indexes were gathered from the topic upwards: the third child of the second top-level topic
    // gives 2, 1, reversed to 1, 2.
    std::reverse(path.begin(), path.end());
    return path;
}
