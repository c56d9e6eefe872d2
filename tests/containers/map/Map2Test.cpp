// Map2<K, V, Cmp>: default values, replacing values, copies, the snapshot and String keys and values.
#include "containers/Map2.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/base/String.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/containers/map/MapTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::Map2;
using Tavrel::Memory;
using Tavrel::String;
using Tavrel::tagStringCompare;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::Map2Probe;
using TavrelTest::MemoryScope;

namespace {

typedef Map2<String, String, tagStringCompare> TextMap;
typedef Map2Probe<String, String, tagStringCompare> TextMapProbe;

typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

// Lists the pairs in key order. A tagPair only points at the key and value, so the texts are
// copied out and the result stays usable after the map changes or is gone. The map's own iterator
// is reset and left at the end.
Pairs pairsOf(const TextMap& map)
{
    Pairs out;
    map.resetIterator();
    while (map.hasNext()) {
        TextMap::tagPair pair = map.next();
        out.emplace_back(pair.pKey->str(), pair.pValue->str());
    }
    return out;
}

// The keys must be new to the map and differ from each other, because addItem returns false for a
// key already present. A failed assertion leaves only this helper, not the test.
void fill(TextMap& map, const Pairs& pairs)
{
    for (const auto& pair : pairs) {
        ASSERT_TRUE(map.addItem(String(pair.first), String(pair.second)));
    }
}

} // namespace

TEST(Map2, AbsentKeyReadsAsTheDefaultValue)
{
    TextMap map;
    EXPECT_TRUE(map.getValueByKey(String(L"missing")).isEmpty());
    fill(map, {{L"a", L"1"}});
    // Asked again with one pair in the map, so the search has to compare keys and miss instead of
    // stopping at an empty map.
    EXPECT_TRUE(map.getValueByKey(String(L"b")).isEmpty());
    EXPECT_EQ(String(L"1"), map.getValueByKey(String(L"a")));
    Map2<int, float> numbers;
    EXPECT_EQ(0.0f, numbers.getValueByKey(3));
}

TEST(Map2, AddItemKeepsThePresentValueAndSetValueByKeyReplacesIt)
{
    MemoryScope scope;
    TextMap map;
    fill(map, {{L"k", L"old"}});
    EXPECT_FALSE(map.addItem(String(L"k"), String(L"new")));
    EXPECT_EQ(String(L"old"), map.getValueByKey(String(L"k")));
    EXPECT_TRUE(map.setValueByKey(String(L"k"), String(L"new")));
    EXPECT_EQ(String(L"new"), map.getValueByKey(String(L"k")));
    // For an absent key setValueByKey adds the pair and still returns true, so its result does not
    // tell adding from replacing.
    EXPECT_TRUE(map.setValueByKey(String(L"j"), String(L"added")));
    EXPECT_EQ((Pairs{{L"j", L"added"}, {L"k", L"new"}}), pairsOf(map));
}

TEST(Map2, AssignmentLeavesExactlyTheSourcePairsAndTheSourcePositionAtItsCount)
{
    MemoryScope scope;
    TextMapProbe source;
    fill(source, {{L"b", L"2"}, {L"a", L"1"}, {L"c", L"3"}});
    TextMapProbe target;
    // The target starts with a key the source lacks and one it shares with another value. Neither
    // x nor "other" may survive the assignment.
    fill(target, {{L"x", L"9"}, {L"b", L"other"}});
    target = source;
    // Copying moves the iterator of the source to its count, 3 here. Code that is halfway through
    // iterating a map therefore loses its place when that map is assigned from.
    EXPECT_EQ(3u, source.position());
    EXPECT_FALSE(source.hasNext());
    EXPECT_EQ((Pairs{{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}}), pairsOf(target));
    EXPECT_EQ(3u, target.getCount());
}

TEST(Map2, SelfAssignmentChangesNothing)
{
    MemoryScope scope;
    TextMap map;
    fill(map, {{L"b", L"2"}, {L"a", L"1"}});
    TextMap& same = map;
    // An assignment that cleared its target before copying would destroy the source as well, since
    // both are one map.
    map = same;
    EXPECT_EQ((Pairs{{L"a", L"1"}, {L"b", L"2"}}), pairsOf(map));
}

TEST(Map2, CopiesAreDeep)
{
    MemoryScope scope;
    TextMap original;
    fill(original, {{L"b", L"2"}, {L"a", L"1"}});
    {
        // The copy gets one replacement, one removal and one addition, then is destroyed at the
        // end of the block. The original is read only afterwards, so a shared node or String would
        // show up there.
        TextMap copy(original);
        copy.setValueByKey(String(L"a"), String(L"changed"));
        copy.deleteItem(String(L"b"));
        copy.addItem(String(L"c"), String(L"3"));
        EXPECT_EQ((Pairs{{L"a", L"changed"}, {L"c", L"3"}}), pairsOf(copy));
    }
    EXPECT_EQ((Pairs{{L"a", L"1"}, {L"b", L"2"}}), pairsOf(original));
    TextMap empty;
    TextMap emptyCopy(empty);
    EXPECT_EQ(0u, emptyCopy.getCount());
}

TEST(Map2, ChangesDropTheSnapshotAndNextRebuildsIt)
{
    MemoryScope scope;
    Map2Probe<int, int> map;
    map.addItem(2, 20);
    map.addItem(1, 10);
    map.resetIterator();
    EXPECT_EQ(1, *map.next().pKey);
    // Replacing a value counts as a change too: the snapshot is dropped and the position returns
    // to 0.
    map.setValueByKey(1, 11);
    EXPECT_FALSE(map.hasSnapshot());
    EXPECT_EQ(0u, map.position());
    // With no snapshot left, next() builds a new one and starts over at the first key. It returns
    // key 1 again, now with 11, although that key was already visited.
    Map2<int, int>::tagPair pair = map.next();
    ASSERT_NE(nullptr, pair.pKey);
    EXPECT_EQ(1, *pair.pKey);
    EXPECT_EQ(11, *pair.pValue);
    EXPECT_EQ(20, *map.next().pValue);
    // Past the last pair next() returns null pointers, so a caller without hasNext() has to test
    // them before reading.
    EXPECT_EQ(nullptr, map.next().pValue);
    // One block serves both pairs. A count of 2 would mean the snapshot dropped earlier was never
    // freed.
    EXPECT_EQ(1, Memory::getLiveCount("Map2::tagPair"));
}

TEST(Map2, FailedAllocationsLeaveTheMapUnchanged)
{
    MemoryScope scope;
    TextMapProbe map;
    fill(map, {{L"a", L"1"}});
    {
        // The class name aims the fault at the node allocation. addItem, and setValueByKey for an
        // absent key, both need a new node and must report false without it.
        FailAllocation fault(1, "Map2::tagNode");
        EXPECT_FALSE(map.addItem(String(L"b"), String(L"2")));
    }
    {
        FailAllocation fault(1, "Map2::tagNode");
        EXPECT_FALSE(map.setValueByKey(String(L"c"), String(L"3")));
    }
    {
        // resetIterator has no result to report the failure with, so the only sign is that no
        // snapshot exists. The pairs are untouched, and pairsOf below can iterate once the block
        // is over.
        FailAllocation fault(1, "Map2::tagPair");
        map.resetIterator();
        EXPECT_FALSE(map.hasSnapshot());
    }
    EXPECT_EQ(1u, map.getCount());
    EXPECT_EQ((Pairs{{L"a", L"1"}}), pairsOf(map));
}

TEST(Map2, MapsNodesAndSnapshotsCountUnderTheirClassNames)
{
    MemoryScope scope;
    long nodes = Memory::getLiveCount("Map2::tagNode");
    // Created on the heap so that the map itself is counted under "Map2", apart from its two
    // nodes. Deleting it must free both kinds, which the memory scope watches.
    TextMap* map = new TextMap();
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1, Memory::getLiveCount("Map2"));
    fill(*map, {{L"a", L"1"}, {L"b", L"2"}});
    EXPECT_EQ(nodes + 2, Memory::getLiveCount("Map2::tagNode"));
    delete map;
}

TEST(Map2, MakesNoPointerChecks)
{
    CheckRecorder recorder;
    // The pairs are added out of order and each kind of operation follows: lookup, replacement,
    // iteration, copy, removal and clearing. None may leave an entry in the recorder.
    TextMap map;
    fill(map, {{L"b", L"2"}, {L"a", L"1"}, {L"c", L"3"}});
    map.getValueByKey(String(L"a"));
    map.setValueByKey(String(L"a"), String(L"x"));
    pairsOf(map);
    TextMap copy(map);
    map.deleteItem(String(L"b"));
    map.clear();
    EXPECT_TRUE(recorder.locations().empty());
}

// Many String keys and values through insertion, replacement, removal, copies and clearing:
// the sanitizers and the memory scope see every String freed once.
TEST(Map2, StringKeysAndValuesSurviveEveryOperation)
{
    MemoryScope scope;
    TextMap map;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so the keys run through 0 to 199 once each in scattered
        // order: 0, 37, 74, and so on.
        int key = (i * 37) % 200;
        map.addItem(String::toString(key), String(L"v") + String::toString(key));
    }
    // Keys divisible by 3 get a value starting with w. The even keys are then removed, which
    // leaves the 100 odd ones, among them 3 with "w3" and 5 with its first value "v5".
    for (int i = 0; i < 200; i += 3) {
        map.setValueByKey(String::toString(i), String(L"w") + String::toString(i));
    }
    for (int i = 0; i < 200; i += 2) {
        EXPECT_EQ(1, map.deleteItem(String::toString(i)));
    }
    // deleteItem returns how many pairs it removed. Key 0 went in the loop above, so a second try
    // gives 0.
    EXPECT_EQ(0, map.deleteItem(String::toString(0)));
    TextMap copy(map);
    TextMap assigned;
    assigned = copy;
    EXPECT_EQ(100u, assigned.getCount());
    EXPECT_EQ(String(L"w3"), assigned.getValueByKey(String(L"3")));
    EXPECT_EQ(String(L"v5"), assigned.getValueByKey(String(L"5")));
    EXPECT_EQ(pairsOf(map), pairsOf(assigned));
    // Clearing the first map must not reach the copy made from it, which keeps its 100 pairs.
    map.clear();
    EXPECT_EQ(0u, map.getCount());
    EXPECT_EQ(100u, copy.getCount());
}
