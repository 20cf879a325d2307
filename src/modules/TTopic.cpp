/*
 * Keeps topics in an owning, ordered vector and, beside it, hash buckets of raw pointers for
 * lookup by key. Insertion and removal change both, so the two stay in step. Removal must be given
 * the key used at insertion, because that key alone selects the bucket to clean.
 */
#include "TTopic.h"
#include <algorithm>
#include "zvErrors.h"

void TTopic::AddChild(TTopic* child)
{
    if (!Children)
        Children = std::make_unique<std::vector<TTopic*>>();
    Children->push_back(child);
}

TTopic* TObjectListHashed::Items(int index) const
{
    // An empty list gives the bounds 0 and -1, so no index fits.
    CheckRange(index, 0, Count() - 1);
    return m_items[size_t(index)].get();
}

int TObjectListHashed::IndexOf(const TTopic* topic) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == topic)
            return int(i);
    return -1;
}

void TObjectListHashed::Clear()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_items.clear();
}

void TObjectListHashed::AddWithKey(int32_t key, std::unique_ptr<TTopic> topic)
{
    InsertWithKey(Count(), key, std::move(topic));
}

bool TObjectListHashed::FindByKey(int32_t key, TTopic*& topic) const
{
    // Bucket order is insertion order, not list position: a duplicate key inserted later at index
    // 0 still loses to the earlier topic.
    for (const TEntry& e : m_buckets[size_t(Bucket(key))])
        if (e.key == key) {
            topic = e.topic;
            return true;
        }
    topic = nullptr;
    return false;
}

TTopic* TObjectListHashed::FindByKey(int32_t key) const
{
    TTopic* topic = nullptr;
    FindByKey(key, topic);
    return topic;
}

void TObjectListHashed::InsertWithKey(int index, int32_t key, std::unique_ptr<TTopic> topic)
{
    CheckRange(index, 0, Count());
    // Must come before the move below, which leaves topic null.
    m_buckets[size_t(Bucket(key))].push_back({key, topic.get()});
    m_items.insert(m_items.begin() + index, std::move(topic));
}

void TObjectListHashed::DropFromIndex(int32_t key, const TTopic* topic)
{
    auto& bucket = m_buckets[size_t(Bucket(key))];
    // Matching the pointer as well spares other topics under the same key.
    auto it = std::find_if(bucket.begin(), bucket.end(),
                           [&](const TEntry& e) { return e.key == key && e.topic == topic; });
    if (it != bucket.end())
        bucket.erase(it);
}

void TObjectListHashed::DeleteWithKey(int index, int32_t key)
{
    CheckRange(index, 0, Count() - 1);
    // Runs before the erase, which frees the topic.
    DropFromIndex(key, m_items[size_t(index)].get());
    m_items.erase(m_items.begin() + index);
}

std::unique_ptr<TTopic> TObjectListHashed::ExtractWithKey(int32_t key, TTopic* topic)
{
    const int index = IndexOf(topic);
    if (index < 0)
        return nullptr;
    DropFromIndex(key, topic);
    // Moving ownership out first leaves a null slot, so the erase frees nothing.
    std::unique_ptr<TTopic> taken = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    return taken;
}
