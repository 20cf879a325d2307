// ELF hash and the bucketed object list.
#include <gtest/gtest.h>
#include <set>
#include "zvBuckets.h"
#include "zvErrors.h"

namespace {
// Made-up addresses, passed only to BucketFor and never read through.
const void* Address(uintptr_t a) { return reinterpret_cast<const void*>(a); }
}

TEST(ElfHash, KnownValues)
{
    EXPECT_EQ(ElfHash(QByteArray("A")), 0x41u);
    // Each step shifts by four bits and adds the next byte: 0x61, then 0x672, then 0x6783.
    EXPECT_EQ(ElfHash(QByteArray("abc")), 0x6783u);
    EXPECT_EQ(ElfHash(QByteArray()), 0u);
    // Long input folds the top nibble back in and keeps the result below 2^28.
    EXPECT_EQ(ElfHash(QByteArray("abcdefgh")), 0x89ABAA8u);
    EXPECT_EQ(ElfHash(QByteArray("abcdefghijklmnop")), 0xBB9A310u);
    const QByteArray longText(1000, '\xFF');
    EXPECT_LT(ElfHash(longText), 0x10000000u);
    const int32_t key[] = {7, -1};
    // The integers are hashed as their eight raw bytes, and the zero bytes inside the 7 must not
    // end the input.
    EXPECT_EQ(ElfHashBuffer(key, sizeof key),
              ElfHash(QByteArray(reinterpret_cast<const char*>(key), int(sizeof key))));
}

TEST(ObjectBucketListEx, SpreadsOverBucketsBelowN)
{
    TObjectBucketListEx list(10000);
    EXPECT_EQ(list.BucketCount(), 10001);
    std::set<int> used;
    // 9363 addresses, 7 apart. As 7 and 10000 share no factor, their low 16 bits modulo 10000 are
    // all different, well above the 9000 asked for.
    for (uintptr_t low = 0; low < 0x10000; low += 7) {
        const int b = list.BucketFor(Address(0x7F0000000000u + low));
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 10000);
        used.insert(b);
    }
    EXPECT_GT(used.size(), 9000u);
    // Only the low 16 bits choose the bucket: 0x5678 is 22136, which gives 2136.
    EXPECT_EQ(list.BucketFor(Address(0x12345678u)), int(0x5678 % 10000));
    EXPECT_EQ(list.BucketFor(Address(10000)), 0);  // the modulus is n, not n + 1
}

TEST(ObjectBucketListEx, AddFindRemove)
{
    // 40 objects in 16 usable buckets must share some, so finding and removing work on buckets
    // with several entries.
    TObjectBucketListEx list(16);
    int objects[40];
    int data[40];
    for (int i = 0; i < 40; ++i)
        list.Add(&objects[i], &data[i]);
    EXPECT_EQ(list.Count(), 40);
    int inBuckets = 0;
    for (int b = 0; b < list.BucketCount(); ++b)
        inBuckets += list.ItemsInBucket(b);
    EXPECT_EQ(inBuckets, 40);
    // The extra last bucket is counted but never chosen.
    EXPECT_EQ(list.ItemsInBucket(16), 0);

    void* found = nullptr;
    EXPECT_TRUE(list.Find(&objects[7], found));
    EXPECT_EQ(found, &data[7]);
    EXPECT_THROW(list.Add(&objects[7], nullptr), EZvError);
    EXPECT_EQ(list.Remove(&objects[7]), &data[7]);
    EXPECT_FALSE(list.Exists(&objects[7]));
    EXPECT_EQ(list.Remove(&objects[7]), nullptr);
    EXPECT_THROW(list.Data(&objects[7]), EZvError);
    // SetData adds a missing key and replaces the data of a present one, so the count returns to
    // 40 and stays there.
    list.SetData(&objects[7], &data[0]);
    EXPECT_EQ(list.Data(&objects[7]), &data[0]);
    list.SetData(&objects[7], &data[1]);
    EXPECT_EQ(list.Data(&objects[7]), &data[1]);
    EXPECT_EQ(list.Count(), 40);

    int visited = 0;
    EXPECT_TRUE(list.ForEach([&](const void*, void*) { ++visited; return true; }));
    EXPECT_EQ(visited, 40);
    // A callback that returns false makes ForEach return false.
    EXPECT_FALSE(list.ForEach([](const void*, void*) { return false; }));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(&objects[0]));
}

TEST(ObjectBucketListEx, ZeroBucketsStillWorks)
{
    // n = 0 leaves a single bucket; choosing it must not divide by zero.
    TObjectBucketListEx list(0);
    int a = 0, b = 0;
    list.Add(&a, &b);
    EXPECT_EQ(list.BucketFor(&a), 0);
    EXPECT_TRUE(list.Exists(&a));
}
