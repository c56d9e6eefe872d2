// CachePool: eviction by stamp, use count and key order, the second level for evicted objects still
// in use, the sweep, capacity 0 and an existing key.
#include <gtest/gtest.h>

#include <climits>

#include "containers/Compare.h"
#include "graphics/common/CachePool.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

class Item : public CacheObject {
public:
    explicit Item(int v = 0) : value(v) {}
    int value;
    // Memory::getLiveCount is asked for this exact text in the tests below, so the two strings
    // have to stay the same.
    TAVREL_DECLARE_ALLOCATOR("TestCacheItem")
};

typedef CachePool<String, Item, tagStringCompare> Pool;

// The use count of a level-one entry without counting a use.
unsigned int usesOf(Pool& pool, const wchar_t* key)
{
    // Reads the level's map directly, because getCacheObject would itself add a use to a level-one
    // entry and change the number being checked.
    ObjectPtr<Item> item = pool.getLevelOne().getValueByKey(key);
    return item.getRaw() == NULL ? 0 : item->getUseCount();
}

// The returned pointer carries no reference of its own: use it only while the pool or an ObjectPtr
// in the test still holds the object. NULL means the key is not in that level.
Item* levelOne(Pool& pool, const wchar_t* key) { return pool.getLevelOne().getValueByKey(key).getRaw(); }
Item* levelTwo(Pool& pool, const wchar_t* key) { return pool.getLevelTwo().getValueByKey(key).getRaw(); }

} // namespace

TEST(CachePoolTest, EvictsBySmallestStampThenFewerUsesThenKeyOrder)
{
    // The extra uses come on top of the one counted when the item is added, so extraUsesA = 1
    // gives A a use count of 2.
    struct Case {
        const char* name;
        long long stampA;
        unsigned int extraUsesA;
        long long stampB;
        unsigned int extraUsesB;
        const wchar_t* evicted;
    };
    // With LLONG_MAX on both items, a search for a strictly smaller stamp that starts from
    // LLONG_MAX would find no victim. In the last row, -1 compared as unsigned would be larger
    // than 7 and B would go instead.
    const Case cases[] = {
        {"smaller stamp goes", 5, 0, 3, 0, L"B"},
        {"equal stamps: fewer uses go", 5, 1, 5, 0, L"B"},
        {"equal stamps: fewer uses go (A)", 5, 0, 5, 2, L"A"},
        {"equal stamps and uses: first in key order", 5, 0, 5, 0, L"A"},
        {"the largest stamp can still be evicted", LLONG_MAX, 0, LLONG_MAX, 0, L"A"},
        {"negative stamps compare signed", -1, 0, 7, 0, L"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the pool, so it is destroyed after the pool has released its items.
        TavrelTest::MemoryScope scope;
        Pool pool;
        pool.setCapacity(2);
        pool.addCacheObject(L"A", new Item(1));
        pool.addCacheObject(L"B", new Item(2));
        for (unsigned int i = 0; i < c.extraUsesA; ++i) {
            pool.getCacheObject(L"A");
        }
        for (unsigned int i = 0; i < c.extraUsesB; ++i) {
            pool.getCacheObject(L"B");
        }
        // Stamps are set after the extra hits, since a hit renews the stamp and would overwrite
        // the value from the table.
        levelOne(pool, L"A")->setStamp(c.stampA);
        levelOne(pool, L"B")->setStamp(c.stampB);
        pool.addCacheObject(L"C", new Item(3));
        EXPECT_EQ(2u, pool.getLevelOne().getCount());
        EXPECT_EQ(NULL, levelOne(pool, c.evicted));
        EXPECT_NE(nullptr, levelOne(pool, L"C"));
        EXPECT_EQ(0u, pool.getLevelTwo().getCount());
    }
}

TEST(CachePoolTest, LevelOneHitCountsAUseAndMissIsNull)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.addCacheObject(L"A", new Item(7));
    // Adding already counts as the first use; the hit below makes it 2.
    EXPECT_EQ(1u, usesOf(pool, L"A"));
    ObjectPtr<Item> hit = pool.getCacheObject(L"A");
    ASSERT_NE(nullptr, hit.getRaw());
    EXPECT_EQ(7, hit->value);
    EXPECT_EQ(2u, usesOf(pool, L"A"));
    EXPECT_EQ(NULL, pool.getCacheObject(L"missing").getRaw());
}

TEST(CachePoolTest, HeldVictimMovesToLevelTwoAndIsSweptOnceReleased)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(1);
    pool.setTwoLevel(true);
    pool.addCacheObject(L"A", new Item(1));
    ObjectPtr<Item> held = pool.getCacheObject(L"A");
    unsigned int usesBefore = held->getUseCount();
    // With capacity 1, B pushes A out of level one. A is still referenced by held, so it moves to
    // level two instead of being dropped.
    pool.addCacheObject(L"B", new Item(2));
    EXPECT_EQ(NULL, levelOne(pool, L"A"));
    EXPECT_EQ(held.getRaw(), levelTwo(pool, L"A"));
    // Found in level two without counting a use.
    ObjectPtr<Item> again = pool.getCacheObject(L"A");
    EXPECT_EQ(held.getRaw(), again.getRaw());
    EXPECT_EQ(usesBefore, held->getUseCount());
    // Both pointers must let go: either one alone would keep A in use and the sweep would leave it
    // in level two.
    again.free();
    held.free();
    EXPECT_EQ(2L, Memory::getLiveCount("TestCacheItem"));  // A (level two) and B
    // The next eviction sweeps A first: only the pool holds it now.
    pool.addCacheObject(L"C", new Item(3));
    // B, evicted by C, does not land here either, because nothing outside the pool holds it.
    EXPECT_EQ(0u, pool.getLevelTwo().getCount());
    EXPECT_EQ(1u, pool.getLevelOne().getCount());
    EXPECT_NE(nullptr, levelOne(pool, L"C"));
}

TEST(CachePoolTest, WithoutTwoLevelAHeldVictimIsDroppedButStaysAlive)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(1);
    pool.addCacheObject(L"A", new Item(1));
    ObjectPtr<Item> held = pool.getCacheObject(L"A");
    pool.addCacheObject(L"B", new Item(2));
    EXPECT_EQ(NULL, levelOne(pool, L"A"));
    EXPECT_EQ(0u, pool.getLevelTwo().getCount());
    EXPECT_EQ(NULL, pool.getCacheObject(L"A").getRaw());
    // The pool has given up its reference, so held is the only owner left, even though the key can
    // no longer be found.
    EXPECT_EQ(1, held->getRefCount());
    EXPECT_EQ(1, held->value);
}

TEST(CachePoolTest, BelowCapacityOnlyTheSweepRunsWhenBothLevelsAreFull)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(2);
    pool.setTwoLevel(true);
    pool.addCacheObject(L"A", new Item(1));
    pool.addCacheObject(L"B", new Item(2));
    ObjectPtr<Item> heldA = pool.getCacheObject(L"A");
    ObjectPtr<Item> heldB = pool.getCacheObject(L"B");
    levelOne(pool, L"A")->setStamp(1);
    levelOne(pool, L"B")->setStamp(2);
    pool.addCacheObject(L"C", new Item(3));  // A moves to level two
    ASSERT_EQ(heldA.getRaw(), levelTwo(pool, L"A"));
    // Makes B the next victim: its stamp 1 is below C's 2, so adding D evicts B and not C.
    levelOne(pool, L"B")->setStamp(1);
    levelOne(pool, L"C")->setStamp(2);
    pool.addCacheObject(L"D", new Item(4));  // B moves to level two; A is still held
    ASSERT_EQ(2u, pool.getLevelTwo().getCount());
    heldA.free();
    // Removes D straight from level one, without an eviction, to bring that level below its
    // capacity while level two stays full.
    pool.getLevelOne().deleteItem(L"D");
    // Level one holds C only (1 < 2), both levels hold 3 >= 2: the sweep drops A, nothing is evicted.
    pool.removeOldCacheObject();
    EXPECT_EQ(NULL, levelTwo(pool, L"A"));
    EXPECT_EQ(heldB.getRaw(), levelTwo(pool, L"B"));
    EXPECT_NE(nullptr, levelOne(pool, L"C"));
    EXPECT_EQ(1u, pool.getLevelOne().getCount());
}

TEST(CachePoolTest, AnExistingKeyCountsAUseAndKeepsTheOldObject)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(2);
    pool.addCacheObject(L"A", new Item(1));
    pool.addCacheObject(L"B", new Item(2));
    // A gets the larger stamp so that the eviction takes B and the key A is still present when the
    // second object for it arrives.
    levelOne(pool, L"A")->setStamp(10);
    levelOne(pool, L"B")->setStamp(5);
    // Held here so that its counts can be read after the pool has declined to store it.
    ObjectPtr<Item> newer(new Item(9));
    pool.addCacheObject(L"A", newer.getRaw());
    EXPECT_EQ(1u, newer->getUseCount());
    // B was evicted to make room; A keeps its first object.
    EXPECT_EQ(NULL, levelOne(pool, L"B"));
    ASSERT_NE(nullptr, levelOne(pool, L"A"));
    EXPECT_EQ(1, levelOne(pool, L"A")->value);
    EXPECT_EQ(1, newer->getRefCount());
}

TEST(CachePoolTest, CapacityZeroNeitherCountsNorStores)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(0);
    // The pool does not keep the item, so this pointer is what owns it until the end of the test.
    ObjectPtr<Item> item(new Item(1));
    pool.addCacheObject(L"A", item.getRaw());
    EXPECT_EQ(0u, item->getUseCount());
    EXPECT_EQ(0u, pool.getLevelOne().getCount());
    EXPECT_EQ(NULL, pool.getCacheObject(L"A").getRaw());
    // A NULL object only has to be accepted without a crash; nothing is checked afterwards.
    pool.addCacheObject(L"B", NULL);
}

TEST(CachePoolTest, StampsFollowUseSoTheLeastRecentlyUsedGoes)
{
    TavrelTest::MemoryScope scope;
    Pool pool;
    pool.setCapacity(3);
    pool.addCacheObject(L"A", new Item(1));
    pool.addCacheObject(L"B", new Item(2));
    pool.addCacheObject(L"C", new Item(3));
    // Without this hit A would be the oldest entry and would go; with it, B is the least recently
    // used when D needs room.
    pool.getCacheObject(L"A");
    pool.addCacheObject(L"D", new Item(4));
    EXPECT_NE(nullptr, levelOne(pool, L"A"));
    EXPECT_EQ(NULL, levelOne(pool, L"B"));
}

TEST(CachePoolTest, DestructionReleasesBothLevels)
{
    TavrelTest::MemoryScope scope;
    // Declared outside the inner block so that it outlives the pool.
    ObjectPtr<Item> survivor;
    {
        Pool pool;
        pool.setCapacity(1);
        pool.setTwoLevel(true);
        pool.addCacheObject(L"A", new Item(1));
        survivor = pool.getCacheObject(L"A");
        pool.addCacheObject(L"B", new Item(2));
        ASSERT_EQ(1u, pool.getLevelTwo().getCount());
        // One reference is survivor's and the other belongs to level two; the pool's destruction
        // takes away the second.
        EXPECT_EQ(2, survivor->getRefCount());
    }
    EXPECT_EQ(1, survivor->getRefCount());
    // Only A is left: B was held by level one alone and went with the pool.
    EXPECT_EQ(1L, Memory::getLiveCount("TestCacheItem"));
}
