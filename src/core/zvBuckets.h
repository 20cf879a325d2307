#pragma once
// Small hashing building blocks: the ELF (PJW) hash for short keys built from integers,
// and a hashed set of object pointers with data, spread over a chosen number of buckets.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <QByteArray>

// The hash of System V ELF symbol tables; always below 0x10000000. Empty input gives 0.
uint32_t ElfHash(const QByteArray& bytes);
uint32_t ElfHashBuffer(const void* data, size_t size);

// Item/data pairs keyed by the item's address and spread over buckets, each bucket a
// growing array. Items and data are not owned. Subclasses choose the bucket of an item.
class TCustomBucketList {
public:
    explicit TCustomBucketList(int bucketCount);
    virtual ~TCustomBucketList() = default;
    TCustomBucketList(const TCustomBucketList&) = default;
    TCustomBucketList& operator=(const TCustomBucketList&) = default;

    // Adds a pair and returns the data; an item that is already present raises EZvError.
    void* Add(const void* item, void* data);
    // Removes the item and returns its data (nullptr when it was not there).
    void* Remove(const void* item);
    bool Exists(const void* item) const;
    bool Find(const void* item, void*& data) const;
    // Data of a present item; EZvError when the item is not in the list.
    void* Data(const void* item) const;
    // Replaces the data of an item, adding the pair when the item is new.
    void SetData(const void* item, void* data);
    // Visits every pair bucket by bucket; stops early and returns false when the visitor does.
    bool ForEach(const std::function<bool(const void* item, void* data)>& visit) const;
    void Clear();

    int BucketCount() const { return int(m_buckets.size()); }
    int Count() const { return m_count; }
    int ItemsInBucket(int bucket) const;

    virtual int BucketFor(const void* item) const = 0;

private:
    struct TBucketItem {
        const void* Item;
        void* Data;
    };
    // Position of the item in its bucket, -1 when absent.
    int IndexIn(const std::vector<TBucketItem>& bucket, const void* item) const;
    std::vector<TBucketItem>& BucketOf(const void* item);
    const std::vector<TBucketItem>& BucketOf(const void* item) const;

    std::vector<std::vector<TBucketItem>> m_buckets;
    int m_count = 0;
};

// Objects by address with a general-purpose spread over the buckets.
class TObjectBucketList : public TCustomBucketList {
public:
    explicit TObjectBucketList(int bucketCount = 16) : TCustomBucketList(bucketCount) {}
    int BucketFor(const void* item) const override;
};

// For many objects: n + 1 buckets, chosen by the low 16 bits of the address modulo n, so
// buckets 0..n-1 are used. With n = 0 every item goes to bucket 0.
class TObjectBucketListEx : public TObjectBucketList {
public:
    explicit TObjectBucketListEx(uint16_t n) : TObjectBucketList(int(n) + 1) {}
    int BucketFor(const void* item) const override;
};
