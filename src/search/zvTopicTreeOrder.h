#pragma once
// Book search hits of a dictionary-like module come in the order of its topic tree: a
// topic before its children, siblings by their stored order. Every topic gets its place
// in one walk of the tree; topics the walk cannot reach (a missing parent, a parent
// cycle) come after all others. The hits are then put in place with a stable sort, so
// hits of equal place keep the order the query gave them.
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <sqlite3.h>

namespace TopicTreeOrder {

struct TTopicLink {
    int32_t Id = 0;
    int32_t ParentId = 0;  // 0: top level
    int64_t Order = 0;     // among siblings
};

// Place of each topic in a pre-order walk from the top level (0, 1, ...); topics the walk
// does not reach follow in the order of the list. Empty when no topic has a parent (the
// tree is flat: the hits' own order stands).
std::unordered_map<int32_t, int64_t> PreOrderPositions(const std::vector<TTopicLink>& topics);

// Sorts the ids by their place; ids without a place go last, in their order.
void SortByPositions(std::vector<int32_t>& ids, const std::unordered_map<int32_t, int64_t>& positions);

// Reads the module's topics ("select id, pid, rel_order from topics") and sorts the ids.
// Raises the access layer's error when the topics cannot be read.
void SortByTopicTree(sqlite3* db, std::vector<int32_t>& ids);

} // namespace TopicTreeOrder
