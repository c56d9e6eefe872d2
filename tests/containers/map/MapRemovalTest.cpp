// Removal of one key from Map and Map2: the tree shape, parent links, order and values afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/base/String.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/containers/map/MapTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::String;
using TavrelTest::Map2Probe;
using TavrelTest::MapProbe;
using TavrelTest::MemoryScope;
using TavrelTest::TestItem;

namespace {

// An owning Map of TestItem values that carry their key.
struct OwningMap {
    typedef MapProbe<int, TestItem> Type;
    // Lets the shared test body check TestItem::s_destroyed, which only this adapter's values can
    // change; ValueMap stores String and sets it to false.
    static constexpr bool kCountsValues = true;
    static void add(Type& map, int key)
    {
        TestItem* value = new TestItem(key);
        // A refused add leaves the value with the caller, so it must be deleted here or it would
        // leak.
        if (!map.addItem(key, value)) {
            delete value;
        }
    }
    static bool remove(Type& map, int key) { return map.deleteItem(key); }
    static bool holds(const Type& map, int key)
    {
        // An absent key gives NULL, hence the test before the dereference. Comparing the item's
        // own number with the key shows up a removal that moved a key to another node without its
        // value.
        TestItem* value = map.getValueByKey(key);
        return value != NULL && value->value == key;
    }
    static std::vector<int> keys(Type& map)
    {
        std::vector<int> out;
        // The walk starts from the front only after this reset; a position left by an earlier walk
        // would otherwise cut the list short.
        map.resetIterator();
        while (map.hasNext()) {
            out.push_back(*map.next().pKey);
        }
        return out;
    }
};

// A Map2 of String values holding the key's digits.
struct ValueMap {
    typedef Map2Probe<int, String> Type;
    static constexpr bool kCountsValues = false;
    static String text(int key) { return String(L"value ") + String::toString(key); }
    static void add(Type& map, int key) { map.addItem(key, text(key)); }
    static bool remove(Type& map, int key) { return map.deleteItem(key) == 1; }
    // For a removed key the look-up must give something other than the key's text, since the tests
    // expect false here after a removal.
    static bool holds(const Type& map, int key) { return map.getValueByKey(key) == text(key); }
    static std::vector<int> keys(Type& map)
    {
        std::vector<int> out;
        map.resetIterator();
        while (map.hasNext()) {
            out.push_back(*map.next().pKey);
        }
        return out;
    }
};

// One removal to try. The keys are added in the listed order, which decides the tree's shape, and
// shapeAfter uses the notation of shape().
struct RemovalCase {
    const char* name;
    std::vector<int> keys;
    int remove;
    bool removed;
    std::string shapeAfter;
};

// Added in this order the keys need no rotation and give 50(30(20,40),70(60,80)), the shape the
// absent-key case expects to find untouched.
const std::vector<int> kFull = {50, 30, 70, 20, 40, 60, 80};

// A removed node with two children is replaced by the next larger key: taking 50 out of kFull puts
// 60 at the root and leaves 70 with only 80. Balancing already happens while keys are added, so
// 50, 30, 20 stands as 30(20,50) before 30 goes, and 50, 70, 60 stands as 60(50,70) before 50
// goes.
const std::vector<RemovalCase> kCases = {
    {"leaf", kFull, 20, true, "50(30(,40),70(60,80))"},
    {"node with one child", {50, 30, 20}, 30, true, "50(20,)"},
    {"node with two children", kFull, 30, true, "50(40(20,),70(60,80))"},
    {"root with two children", kFull, 50, true, "60(30(20,40),70(,80))"},
    {"root with one child", {50, 70, 60}, 50, true, "60(,70)"},
    {"root of a one-node map", {50}, 50, true, ""},
    {"absent key", kFull, 45, false, "50(30(20,40),70(60,80))"},
    {"empty map", {}, 50, false, ""},
};

template <typename Adapter>
class MapRemoval : public ::testing::Test {};

typedef ::testing::Types<OwningMap, ValueMap> Maps;
TYPED_TEST_SUITE(MapRemoval, Maps);

TYPED_TEST(MapRemoval, ReplacesTheNodeAndKeepsOrderLinksAndValues)
{
    typedef TypeParam Adapter;
    for (const RemovalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared before the map so that it outlives it: locals are destroyed in reverse order,
        // so the map has released its contents when the scope ends.
        MemoryScope scope;
        typename Adapter::Type map;
        for (int key : c.keys) {
            Adapter::add(map, key);
        }
        // The counter is static and shared by all cases, so it is zeroed after the adds to count
        // the removal alone.
        TestItem::s_destroyed = 0;
        EXPECT_EQ(c.removed, Adapter::remove(map, c.remove));
        if (Adapter::kCountsValues) {
            EXPECT_EQ(c.removed ? 1 : 0, TestItem::s_destroyed);
        }

        EXPECT_EQ(c.shapeAfter, TavrelTest::shape(map.root()));
        EXPECT_TRUE(TavrelTest::linksValid(map.root()));
        EXPECT_TRUE(TavrelTest::redBlackValid(map.root()));
        std::vector<int> remaining = c.keys;
        // For the absent key 45 nothing is erased and all seven keys are still expected; otherwise
        // the expected list loses exactly the removed key.
        remaining.erase(std::remove(remaining.begin(), remaining.end(), c.remove), remaining.end());
        EXPECT_EQ(remaining.size(), map.getCount());
        std::vector<int> sorted = remaining;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Adapter::keys(map));
        for (int key : remaining) {
            EXPECT_TRUE(Adapter::holds(map, key)) << key;
        }
        EXPECT_FALSE(Adapter::holds(map, c.remove));

        // The links left by the removal carry every later one.
        for (int key : remaining) {
            // Keys leave in the order they were added, so in the leaf case the root 50 goes first,
            // then 30 and 70, and each removal works on the tree the previous one left.
            EXPECT_TRUE(Adapter::remove(map, key)) << key;
            EXPECT_TRUE(TavrelTest::linksValid(map.root())) << key;
            EXPECT_TRUE(TavrelTest::redBlackValid(map.root())) << key;
        }
        EXPECT_EQ(nullptr, map.root());
        EXPECT_EQ(0u, map.getCount());
    }
}

// Keys in ascending order made the unbalanced tree a list: quadratic inserts and walks deep
// enough to run out of stack. Balanced, both directions of removal keep the order and counts.
TYPED_TEST(MapRemoval, AHundredThousandAscendingKeysGoInAndOutInOrder)
{
    typedef TypeParam Adapter;
    const int count = 100000;
    MemoryScope scope;
    typename Adapter::Type map;
    for (int key = 0; key < count; ++key) {
        Adapter::add(map, key);
    }
    ASSERT_EQ(unsigned(count), map.getCount());
    EXPECT_TRUE(TavrelTest::redBlackValid(map.root()));
    // For 100000 keys log2(n + 1) is about 16.6, rounded up to 17; the extra 2 gives a limit of 36
    // levels.
    EXPECT_LE(TavrelTest::height(map.root()), 2 * 17 + 2);  // 2 log2(n + 1)
    std::vector<int> keys = Adapter::keys(map);
    ASSERT_EQ(size_t(count), keys.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(0, keys.front());
    EXPECT_EQ(count - 1, keys.back());
    // The even keys from the front, then the odd ones from the back.
    for (int key = 0; key < count; key += 2) {
        // ASSERT stops at the first failure; EXPECT could report up to 50000 of them.
        ASSERT_TRUE(Adapter::remove(map, key)) << key;
    }
    EXPECT_EQ(unsigned(count / 2), map.getCount());
    EXPECT_TRUE(TavrelTest::redBlackValid(map.root()));
    keys = Adapter::keys(map);
    ASSERT_EQ(size_t(count / 2), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        // With the even keys gone, index 0 holds 1 and index 49999 holds 99999.
        ASSERT_EQ(int(2 * i + 1), keys[i]);
    }
    // Runs from 99999 down to 1; the next step would be -1, which ends the loop.
    for (int key = count - 1; key > 0; key -= 2) {
        ASSERT_TRUE(Adapter::remove(map, key)) << key;
    }
    EXPECT_EQ(0u, map.getCount());
    EXPECT_EQ(nullptr, map.root());
}

TYPED_TEST(MapRemoval, RemovalDropsTheSnapshotAndTheNextWalkRebuildsIt)
{
    typedef TypeParam Adapter;
    MemoryScope scope;
    typename Adapter::Type map;
    for (int key : kFull) {
        Adapter::add(map, key);
    }
    map.resetIterator();
    // Moves the position off 0, so that the later check for position 0 proves that the removal
    // reset it.
    map.next();
    ASSERT_TRUE(map.hasSnapshot());
    Adapter::remove(map, 30);
    EXPECT_FALSE(map.hasSnapshot());
    EXPECT_EQ(0u, map.position());
    EXPECT_EQ((std::vector<int>{20, 40, 50, 60, 70, 80}), Adapter::keys(map));
}

} // namespace
