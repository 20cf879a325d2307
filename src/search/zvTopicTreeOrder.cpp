#include "zvTopicTreeOrder.h"
#include <algorithm>
#include "zvSqlite.h"

namespace TopicTreeOrder {

std::unordered_map<int32_t, int64_t> PreOrderPositions(const std::vector<TTopicLink>& topics)
{
    std::unordered_map<int32_t, int64_t> positions;
    const bool flat = std::none_of(topics.begin(), topics.end(), [](const TTopicLink& t) { return t.ParentId != 0; });
    if (flat)
        return positions;
    // Children of each parent, by order (equal orders keep the list's order).
    std::unordered_map<int32_t, std::vector<const TTopicLink*>> children;
    for (const TTopicLink& t : topics)
        children[t.ParentId].push_back(&t);
    for (auto& [parent, list] : children)
        std::stable_sort(list.begin(), list.end(),
                         [](const TTopicLink* a, const TTopicLink* b) { return a->Order < b->Order; });
    positions.reserve(topics.size());
    int64_t next = 0;
    // Iterative walk: a deep tree must not exhaust the stack. A topic already placed is
    // not walked again (an id listed twice).
    std::vector<const TTopicLink*> stack;
    auto pushChildren = [&](int32_t parent) {
        auto it = children.find(parent);
        if (it == children.end())
            return;
        for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
            stack.push_back(*c);
    };
    pushChildren(0);
    while (!stack.empty()) {
        const TTopicLink* t = stack.back();
        stack.pop_back();
        if (t->Id == 0 || !positions.emplace(t->Id, next).second)
            continue;
        ++next;
        pushChildren(t->Id);
    }
    // What the walk did not reach: below a missing parent or inside a parent cycle.
    for (const TTopicLink& t : topics)
        if (positions.emplace(t.Id, next).second)
            ++next;
    return positions;
}

void SortByPositions(std::vector<int32_t>& ids, const std::unordered_map<int32_t, int64_t>& positions)
{
    if (positions.empty())
        return;
    auto place = [&](int32_t id) {
        auto it = positions.find(id);
        return it == positions.end() ? INT64_MAX : it->second;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) { return place(a) < place(b); });
}

void SortByTopicTree(sqlite3* db, std::vector<int32_t>& ids)
{
    if (ids.size() < 2)
        return;
    std::vector<TTopicLink> topics;
    TSqlStatement st(db, "select id, pid, rel_order from topics");
    while (st.Step())
        topics.push_back({sql_column_int(st.Handle(), 0), sql_column_int(st.Handle(), 1),
                          sql_column_int64(st.Handle(), 2)});
    SortByPositions(ids, PreOrderPositions(topics));
}

} // namespace TopicTreeOrder
