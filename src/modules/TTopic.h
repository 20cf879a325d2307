#pragma once
// One loaded topic of a study module, and the owning list that finds topics by id.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <QByteArray>
#include "zvConst.h"

class TTopic {
public:
    TTopic() = default;
    TTopic(int32_t id, int32_t parentId, int32_t relOrder, const QByteArray& subject,
           const QByteArray& contentType)
        : Id(id), Subject(subject), ContentType(contentType), ParentId(parentId), RelOrder(relOrder)
    {
    }
    TTopic(const TTopic&) = delete;
    TTopic& operator=(const TTopic&) = delete;

    int ChildCount() const { return Children ? int(Children->size()) : 0; }
    // Makes the child list on the first child.
    void AddChild(TTopic* child);

    int32_t Id = 0;
    QByteArray Subject;      // UTF-8 as stored
    QByteArray ContentType;  // as stored; empty means the module's default
    int32_t ParentId = 0;    // 0: top level
    int32_t RelOrder = 0;
    bool IsGroup = false;    // a generated alphabetic group or a grouping node
    uint8_t ContentState = 2;  // 0 has content, 1 empty, 2 not yet known
    TBCVR Range;             // the verse range of a commentary entry
    // The children, not owned; none until the first child.
    std::unique_ptr<std::vector<TTopic*>> Children;
};

// Owns its topics in load order and finds them by key (the topic id) through 256 buckets,
// so modules with tens of thousands of topics navigate without scanning.
class TObjectListHashed {
public:
    TObjectListHashed() = default;
    TObjectListHashed(const TObjectListHashed&) = delete;
    TObjectListHashed& operator=(const TObjectListHashed&) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Range error outside 0..Count-1.
    TTopic* Items(int index) const;
    // -1 when the topic is not in the list.
    int IndexOf(const TTopic* topic) const;

    // Empties the index and the list, freeing the topics.
    void Clear();
    void AddWithKey(int32_t key, std::unique_ptr<TTopic> topic);
    // The first topic added under the key; false (and null) when there is none.
    bool FindByKey(int32_t key, TTopic*& topic) const;
    TTopic* FindByKey(int32_t key) const;
    // Index 0..Count (Count appends); range error otherwise.
    void InsertWithKey(int index, int32_t key, std::unique_ptr<TTopic> topic);
    // Frees the topic at the index and drops the key.
    void DeleteWithKey(int index, int32_t key);
    // Takes the topic out of the list and the index without freeing it; null when absent.
    std::unique_ptr<TTopic> ExtractWithKey(int32_t key, TTopic* topic);

private:
    struct TEntry {
        int32_t key;
        TTopic* topic;
    };
    static int Bucket(int32_t key) { return int(uint32_t(key) * 2654435761u >> 24); }
    void DropFromIndex(int32_t key, const TTopic* topic);

    std::vector<std::unique_ptr<TTopic>> m_items;
    std::array<std::vector<TEntry>, 256> m_buckets;
};
