/*
 * Hashes byte strings to 28-bit numbers and keeps item/data pairs in a set keyed by address.
 * Operations on one item go through BucketOf, which asks the subclass's BucketFor for a bucket
 * number, and IndexIn then scans that bucket. An item must therefore map to the same bucket on
 * every call. Add, Remove and Clear keep m_count in step with the stored pairs.
 */
#include "zvBuckets.h"
#include "zvErrors.h"

uint32_t ElfHashBuffer(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t h = 0;
    for (size_t i = 0; i < size; ++i) {
        h = (h << 4) + p[i];
        // The top four bits are folded into bits 4 to 7 and then cleared, so the next shift loses
        // nothing. The bytes "ab" give 0x61, then 0x610 + 0x62 = 0x672.
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

uint32_t ElfHash(const QByteArray& bytes)
{
    return ElfHashBuffer(bytes.constData(), size_t(bytes.size()));
}

// --- TCustomBucketList ------------------------------------------------------------------

TCustomBucketList::TCustomBucketList(int bucketCount)
    : m_buckets(size_t(bucketCount < 1 ? 1 : bucketCount))
{
}

int TCustomBucketList::IndexIn(const std::vector<TBucketItem>& bucket, const void* item) const
{
    for (size_t i = 0; i < bucket.size(); ++i)
        if (bucket[i].Item == item)
            return int(i);
    return -1;
}

std::vector<TCustomBucketList::TBucketItem>& TCustomBucketList::BucketOf(const void* item)
{
    return m_buckets[size_t(CheckRange(BucketFor(item), 0, BucketCount() - 1))];
}

const std::vector<TCustomBucketList::TBucketItem>& TCustomBucketList::BucketOf(const void* item) const
{
    return m_buckets[size_t(CheckRange(BucketFor(item), 0, BucketCount() - 1))];
}

void* TCustomBucketList::Add(const void* item, void* data)
{
    auto& bucket = BucketOf(item);
    // Checked before the push, so a rejected duplicate changes neither the stored pair nor
    // m_count.
    if (IndexIn(bucket, item) >= 0)
        throw EZvError(QStringLiteral("List does not allow duplicates"));
    bucket.push_back({item, data});
    ++m_count;
    return data;
}

// A stored nullptr and an absent item give the same result here; Find tells them apart.
void* TCustomBucketList::Remove(const void* item)
{
    auto& bucket = BucketOf(item);
    const int i = IndexIn(bucket, item);
    if (i < 0)
        return nullptr;
    void* data = bucket[size_t(i)].Data;
    bucket.erase(bucket.begin() + i);
    --m_count;
    return data;
}

bool TCustomBucketList::Exists(const void* item) const
{
    return IndexIn(BucketOf(item), item) >= 0;
}

bool TCustomBucketList::Find(const void* item, void*& data) const
{
    const auto& bucket = BucketOf(item);
    const int i = IndexIn(bucket, item);
    if (i < 0)
        return false;
    data = bucket[size_t(i)].Data;
    return true;
}

void* TCustomBucketList::Data(const void* item) const
{
    void* data = nullptr;
    if (!Find(item, data))
        throw EZvError(QStringLiteral("Item not found"));
    return data;
}

void TCustomBucketList::SetData(const void* item, void* data)
{
    auto& bucket = BucketOf(item);
    const int i = IndexIn(bucket, item);
    if (i >= 0)
        bucket[size_t(i)].Data = data;
    else
        Add(item, data);
}

bool TCustomBucketList::ForEach(const std::function<bool(const void*, void*)>& visit) const
{
    // The visitor must not add or remove items, since these loops hold iterators into the bucket
    // vectors.
    for (const auto& bucket : m_buckets)
        for (const TBucketItem& e : bucket)
            if (!visit(e.Item, e.Data))
                return false;
    return true;
}

void TCustomBucketList::Clear()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_count = 0;
}

int TCustomBucketList::ItemsInBucket(int bucket) const
{
    return int(m_buckets[size_t(CheckRange(bucket, 0, BucketCount() - 1))].size());
}

// --- Bucket choice ----------------------------------------------------------------------

int TObjectBucketList::BucketFor(const void* item) const
{
    // Heap objects are aligned, so the lowest address bits carry no information.
    const auto a = reinterpret_cast<uintptr_t>(item);
    // With 16 buckets, address 0x12340 gives 0x1234 ^ 0x12 = 0x1226, and so bucket 6.
    return int(((a >> 4) ^ (a >> 12)) % uintptr_t(BucketCount()));
}

int TObjectBucketListEx::BucketFor(const void* item) const
{
    const int used = BucketCount() - 1;  // the last bucket is never chosen
    if (used < 1)
        return 0;  // a list made with n = 0 has a single bucket
    // With n = 10, address 0x12345 keeps 0x2345 = 9029, and so goes to bucket 9.
    return int((reinterpret_cast<uintptr_t>(item) & 0xFFFFu) % uintptr_t(used));
}
