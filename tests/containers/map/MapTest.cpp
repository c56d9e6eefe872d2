// Map<K, V, Cmp>: insertion, look-up, the iteration snapshot, ownership and pointer checks.
#include "containers/Map.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/containers/ContainerTestSupport.h"
#include "tests/containers/map/MapTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::Map;
using Tavrel::Memory;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::MapProbe;
using TavrelTest::MemoryScope;
using TavrelTest::TestItem;

namespace {

typedef MapProbe<int, TestItem> ItemMap;

// Gives each item its key as its value, which walk() relies on. Keys must not be present yet: a
// refused add fails the assertion, which leaves only this helper and not the calling test.
void addKeys(Map<int, TestItem>& map, std::initializer_list<int> keys)
{
    for (int key : keys) {
        ASSERT_TRUE(map.addItem(key, new TestItem(key)));
    }
}

// Collects the keys of a full walk and checks on the way that each pair joins a key with its own
// item. It must not run while snapshot allocations fail, because hasNext() can still be true then
// and next() yields a pair of NULLs.
std::vector<int> walk(Map<int, TestItem>& map)
{
    std::vector<int> keys;
    map.resetIterator();
    while (map.hasNext()) {
        Map<int, TestItem>::tagPair pair = map.next();
        EXPECT_EQ(*pair.pKey, pair.pValue->value);
        keys.push_back(*pair.pKey);
    }
    return keys;
}

} // namespace

TEST(Map, IteratesInKeyOrderAndIndexesTheSnapshot)
{
    MemoryScope scope;
    ItemMap map;
    addKeys(map, {5, 3, 8, 4});
    EXPECT_EQ((std::vector<int>{3, 4, 5, 8}), walk(map));
    // Indexes count in key order, not in order of adding: in 3, 4, 5, 8 index 1 is key 4, and
    // index 4 is the first one past the end.
    EXPECT_EQ(4, map.getValueByIndex(1)->value);
    EXPECT_EQ(NULL, map.getValueByIndex(4));
    EXPECT_EQ(8, map.getValueByKey(8)->value);
    EXPECT_EQ(NULL, map.getValueByKey(6));
    EXPECT_EQ(3, map[3]->value);
    EXPECT_EQ("5(3(,4),8)", TavrelTest::shape(map.root()));
}

TEST(Map, AddingAPresentKeyLeavesTheValueWithTheCaller)
{
    MemoryScope scope;
    ItemMap map;
    addKeys(map, {1, 2});
    // The value 99 differs from the key, so reading 2 back later proves that the first item stayed
    // in place.
    TestItem* second = new TestItem(99);
    TestItem::s_destroyed = 0;
    EXPECT_FALSE(map.addItem(2, second));
    EXPECT_EQ(2u, map.getCount());
    EXPECT_EQ(2, map.getValueByKey(2)->value);
    EXPECT_EQ(0, TestItem::s_destroyed);
    // The refused item still belongs to the test, so it is deleted here, after the check that the
    // map destroyed nothing.
    delete second;
}

TEST(Map, ClearAndDestructionDeleteEveryValueOnce)
{
    MemoryScope scope;
    // Not zeroed again below: clear() brings the count to 5, and the map's end adds the three
    // later items to make 8. An item deleted twice or forgotten would change one of the totals.
    TestItem::s_destroyed = 0;
    {
        ItemMap map;
        addKeys(map, {50, 30, 70, 20, 40});
        map.clear();
        EXPECT_EQ(5, TestItem::s_destroyed);
        EXPECT_EQ(0u, map.getCount());
        EXPECT_EQ(nullptr, map.root());
        // Adding after clear() shows that the emptied map can be used again and still owns what it
        // gets.
        addKeys(map, {1, 2, 3});
    }
    EXPECT_EQ(8, TestItem::s_destroyed);
}

TEST(Map, NonOwningMapDeletesNoValueAndMakesNoChecks)
{
    MemoryScope scope;
    // These items live on the stack, so a map that deleted them would be freeing memory that never
    // came from new. The inner block ends the map first, and the count is read before the items
    // themselves go.
    TestItem a(1), b(2), c(3);
    // Created before the map, so it also covers the map's destruction.
    CheckRecorder recorder;
    TestItem::s_destroyed = 0;
    {
        Map<int, TestItem> map(false);
        map.addItem(1, &a);
        map.addItem(2, &b);
        map.addItem(3, &c);
        map.getValueByKey(1);
        map[2];
        map.getValueByIndex(0);
        map.resetIterator();
        map.next();
        map.deleteItem(2);
    }
    EXPECT_EQ(0, TestItem::s_destroyed);
    EXPECT_TRUE(recorder.locations().empty());
}

// Snapshot life: any change drops it; the next walk, index or next() rebuilds it.
TEST(Map, ChangesDropTheSnapshotAndTheWalkRebuildsIt)
{
    MemoryScope scope;
    ItemMap map;
    addKeys(map, {2, 4});
    map.resetIterator();
    EXPECT_TRUE(map.hasSnapshot());
    EXPECT_EQ(2, *map.next().pKey);
    addKeys(map, {1});
    EXPECT_FALSE(map.hasSnapshot());
    // The position goes back to 0 along with the snapshot, so the next pair is the new smallest
    // key 1 and not 4, which would have followed 2 in the old walk.
    EXPECT_EQ(0u, map.position());
    // next() after a change builds the snapshot instead of reading a freed one.
    EXPECT_EQ(1, *map.next().pKey);
    EXPECT_TRUE(map.hasSnapshot());
    EXPECT_EQ(2, *map.next().pKey);
    EXPECT_EQ(4, *map.next().pKey);
    EXPECT_FALSE(map.hasNext());
    // Reading past the end is allowed and yields a pair of NULLs, so callers may test pKey instead
    // of calling hasNext().
    Map<int, TestItem>::tagPair past = map.next();
    EXPECT_EQ(nullptr, past.pKey);
    EXPECT_EQ(nullptr, past.pValue);

    map.deleteItem(2);
    EXPECT_FALSE(map.hasSnapshot());
    // No reset or next() comes between the removal and this look-up, so the index access has to
    // build the snapshot itself; of the keys 1 and 4, index 1 is 4.
    EXPECT_EQ(4, map.getValueByIndex(1)->value);
    EXPECT_EQ((std::vector<int>{1, 4}), walk(map));
    // Snapshots count under their class name, one block at a time.
    EXPECT_EQ(1, Memory::getLiveCount("Map::tagPair"));
    map.clear();
    EXPECT_EQ(0, Memory::getLiveCount("Map::tagPair"));
}

TEST(Map, FailedAllocationsLeaveTheMapUnchanged)
{
    MemoryScope scope;
    ItemMap map;
    TestItem* value = new TestItem(1);
    {
        // The fault lasts only for its block, so the same add can succeed right after it. The
        // failed add leaves the value with the test, which is why it can be handed over again.
        FailAllocation fault(1, "Map::tagNode");
        EXPECT_FALSE(map.addItem(1, value));
    }
    EXPECT_EQ(0u, map.getCount());
    EXPECT_EQ(nullptr, map.root());
    EXPECT_TRUE(map.addItem(1, value));
    TestItem* other = new TestItem(2);
    {
        // The same failure with a node already in the tree: the existing node must keep its place
        // and gain no child.
        FailAllocation fault(1, "Map::tagNode");
        EXPECT_FALSE(map.addItem(2, other));
    }
    EXPECT_EQ("1", TavrelTest::shape(map.root()));
    delete other;
    // A snapshot that cannot be built yields a pair of NULLs and NULL values.
    {
        FailAllocation fault(1, "Map::tagPair");
        map.resetIterator();
    }
    EXPECT_FALSE(map.hasSnapshot());
    // hasNext() does not depend on the snapshot, so it stays true for a map that has entries but
    // failed to build one.
    EXPECT_TRUE(map.hasNext());
    {
        FailAllocation fault(1, "Map::tagPair");
        EXPECT_EQ(nullptr, map.next().pKey);
    }
    {
        FailAllocation fault(1, "Map::tagPair");
        EXPECT_EQ(NULL, map.getValueByIndex(0));
    }
    // The failed next() must not have moved the position, so the first pair still comes out here.
    EXPECT_EQ(1, *map.next().pKey);
    EXPECT_EQ(1, map.getValueByIndex(0)->value);
}

TEST(Map, NodesAndMapsCountUnderTheirClassNames)
{
    MemoryScope scope;
    // The node count is compared with this starting value, so nodes that were alive before the
    // test do not matter.
    long nodes = Memory::getLiveCount("Map::tagNode");
    Map<int, TestItem>* map = new Map<int, TestItem>();
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1, Memory::getLiveCount("Map"));
    map->addItem(1, new TestItem(1));
    map->addItem(2, new TestItem(2));
    EXPECT_EQ(nodes + 2, Memory::getLiveCount("Map::tagNode"));
    delete map;
}

// The location texts an owning map passes to the pointer check, per operation, in order.
TEST(Map, OwningMapChecksValuesWithItsLocationTexts)
{
    struct Case {
        const char* name;
        std::function<void(Map<int, TestItem>&)> apply;
        std::vector<std::string> locations;
    };
    // An absent key is still checked once, as NULL, while an index past the count returns before
    // the check. operator[] goes through getValueByKey and then checks again, hence two texts;
    // clear() gives one text for each of the three items.
    const std::vector<Case> cases = {
        {"getValueByKey", [](Map<int, TestItem>& m) { m.getValueByKey(2); }, {"Map::getValueByKey"}},
        {"getValueByKey absent", [](Map<int, TestItem>& m) { m.getValueByKey(9); }, {"Map::getValueByKey"}},
        {"operator[]", [](Map<int, TestItem>& m) { m[2]; }, {"Map::getValueByKey", "Map::operator[]"}},
        {"getValueByIndex", [](Map<int, TestItem>& m) { m.getValueByIndex(1); }, {"Map::getValueByIndex"}},
        {"getValueByIndex past the count", [](Map<int, TestItem>& m) { m.getValueByIndex(3); }, {}},
        {"next", [](Map<int, TestItem>& m) { m.resetIterator(); m.next(); }, {"Map::next"}},
        {"deleteItem", [](Map<int, TestItem>& m) { m.deleteItem(1); }, {"Map::deleteNode"}},
        {"deleteItem absent", [](Map<int, TestItem>& m) { m.deleteItem(9); }, {}},
        {"clear", [](Map<int, TestItem>& m) { m.clear(); }, {"Map::deleteNode", "Map::deleteNode", "Map::deleteNode"}},
        {"addItem", [](Map<int, TestItem>& m) { m.addItem(4, new TestItem(4)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        Map<int, TestItem> map;
        addKeys(map, {2, 1, 3});
        // Created after the keys are added, so the list holds only what the tested operation
        // checks. Each case has its own map because some operations change it.
        CheckRecorder recorder;
        c.apply(map);
        EXPECT_EQ(c.locations, recorder.locations());
    }
}

TEST(Map, LookUpOnAnEmptyOwningMapChecksNull)
{
    Map<int, TestItem> map;
    CheckRecorder recorder;
    EXPECT_EQ(NULL, map.getValueByKey(1));
    auto records = recorder.take();
    // Stops the test when nothing was recorded, since the next lines read the first entry.
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(nullptr, records[0].first);
    EXPECT_EQ("Map::getValueByKey", records[0].second);
}
