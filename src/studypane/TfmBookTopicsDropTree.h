#pragma once
// The target tree of a topics drop as the drop rearranges it: which topic stands under
// which parent and in what order among its siblings. The drop places new and relinked
// topics here first and then writes each one's parent and order from its neighbours, so
// the module ends up in the order the user dropped into. Sibling lists are read from the
// module's loaded arrangement when first needed; a flat list of fourteen thousand topics
// is read once, a collapsed branch nobody dropped into never.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>
#include "TModule.h"

class TDropTree {
public:
    enum class TAttach { Before, After, FirstChild, LastChild };

    explicit TDropTree(const TModule& module) : m_module(module) {}

    // Puts the topic at the place: before or after the reference, as its first child, or
    // (reference 0 or not) last at the top level for LastChild without reference. A topic
    // that already stands somewhere leaves that place first and keeps its subtree.
    void Place(int32_t id, TAttach attach, int32_t reference);
    // Takes the topic out of the tree (its subtree goes with it).
    void Remove(int32_t id);

    int32_t ParentOf(int32_t id) const;
    // The nearest sibling before or after the topic that the test does not pass over; 0
    // for none.
    int32_t PreviousSibling(int32_t id, const std::function<bool(int32_t)>& skip = {});
    int32_t NextSibling(int32_t id, const std::function<bool(int32_t)>& skip = {});
    // The sibling index of the topic and of each ancestor, from the top level down: in
    // tree order, one topic comes before another exactly when its path compares lower.
    std::vector<int> PathOf(int32_t id);

private:
    std::vector<int32_t>& Children(int32_t parent);
    int IndexIn(int32_t parent, int32_t id);

    const TModule& m_module;
    std::unordered_map<int32_t, std::vector<int32_t>> m_children;
    std::unordered_map<int32_t, int32_t> m_parent;  // topics placed here (-1: removed)
};
