// The key comparators, alone and as the order of Map and Map2.
#include "containers/Compare.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "containers/Map.h"
#include "containers/Map2.h"
#include "platform/framework/base/String.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::Map;
using Tavrel::Map2;
using Tavrel::String;
using Tavrel::tagCharPtrCompare;
using Tavrel::tagNumCompare;
using Tavrel::tagStringCompare;
using Tavrel::tagStringReverseCompare;
using TavrelTest::MemoryScope;

namespace {

// Holds negative values on purpose: an order that treated the enumerators as unsigned would put
// SIGNAL_LOST and SIGNAL_NONE last.
enum ESignal { SIGNAL_LOST = -2, SIGNAL_NONE = -1, SIGNAL_WEAK = 0, SIGNAL_FULL = 3 };

// Returns the keys in iteration order, which is the order the comparator defines. The map is taken
// as const, yet its iterator is reset and moved, so a caller's own iteration does not survive this
// call.
template <typename K, typename V, typename Cmp>
std::vector<K> keysOf(const Map2<K, V, Cmp>& map)
{
    std::vector<K> keys;
    map.resetIterator();
    while (map.hasNext()) {
        // next() hands out pointers into the map, so the key itself is copied.
        keys.push_back(*map.next().pKey);
    }
    return keys;
}

} // namespace

TEST(Compare, NumbersOrderByTheirOwnType)
{
    tagNumCompare<int> signedCmp;
    EXPECT_TRUE(signedCmp.isLess(-1, 0));
    EXPECT_FALSE(signedCmp.isLess(0, -1));
    EXPECT_TRUE(signedCmp.isEqual(-5, -5));
    tagNumCompare<unsigned int> unsignedCmp;
    // Both unsigned checks would fail under a signed comparison, where UINT_MAX reads as -1 and
    // 0x80000000 as the lowest int.
    EXPECT_TRUE(unsignedCmp.isLess(0u, UINT_MAX));
    EXPECT_FALSE(unsignedCmp.isLess(0x80000000u, 1u));
}

TEST(Compare, IntegerAndEnumerationKeysPutNegativeValuesFirst)
{
    Map2<int, int> numbers;
    for (int key : {3, -1, 0, -7, 2}) {
        numbers.addItem(key, key);
    }
    EXPECT_EQ((std::vector<int>{-7, -1, 0, 2, 3}), keysOf(numbers));

    Map2<ESignal, int, tagNumCompare<ESignal>> signals;
    for (ESignal key : {SIGNAL_FULL, SIGNAL_LOST, SIGNAL_WEAK, SIGNAL_NONE}) {
        signals.addItem(key, 1);
    }
    EXPECT_EQ((std::vector<ESignal>{SIGNAL_LOST, SIGNAL_NONE, SIGNAL_WEAK, SIGNAL_FULL}), keysOf(signals));

    Map2<unsigned int, int> unsignedKeys;
    unsignedKeys.addItem(0x80000000u, 1);
    unsignedKeys.addItem(1u, 2);
    EXPECT_EQ((std::vector<unsigned int>{1u, 0x80000000u}), keysOf(unsignedKeys));
}

TEST(Compare, StringsThatCompareEqualAreOneKey)
{
    MemoryScope scope;
    Map2<String, int, tagStringCompare> map;
    // Put together from two parts, so this is a separate String with the same text. Keys must
    // match by content and not by identity.
    String built(L"ab");
    built += L"c";
    EXPECT_TRUE(map.addItem(String(L"abc"), 1));
    EXPECT_FALSE(map.addItem(built, 2));
    EXPECT_EQ(1u, map.getCount());
    EXPECT_EQ(1, map.getValueByKey(built));

    Map<String, TavrelTest::TestItem, tagStringCompare> owning;
    owning.addItem(String(L"abc"), new TavrelTest::TestItem(1));
    // The rejected item is not taken over, even by an owning map, so the test deletes it. The
    // first item stays with the map.
    TavrelTest::TestItem* second = new TavrelTest::TestItem(2);
    EXPECT_FALSE(owning.addItem(built, second));
    delete second;
    EXPECT_EQ(1, owning.getValueByKey(built)->value);
}

TEST(Compare, ReverseStringOrderComparesFromTheLastCharacter)
{
    tagStringReverseCompare cmp;
    // The last characters decide first: a in "ba" is less than b in "ab", the opposite of the
    // usual order.
    EXPECT_TRUE(cmp.isLess(String(L"ba"), String(L"ab")));
    EXPECT_TRUE(cmp.isEqual(String(L"same"), String(L"same")));
    Map2<String, int, tagStringReverseCompare> map;
    // By last character "ba" comes first, then the two ending in b, then "ac". The tie between
    // "ab" and "cb" is settled by the character before, a against c.
    for (const wchar_t* key : {L"ab", L"ba", L"cb", L"ac"}) {
        map.addItem(String(key), 0);
    }
    std::vector<String> keys = keysOf(map);
    ASSERT_EQ(4u, keys.size());
    EXPECT_EQ(String(L"ba"), keys[0]);
    EXPECT_EQ(String(L"ab"), keys[1]);
    EXPECT_EQ(String(L"cb"), keys[2]);
    EXPECT_EQ(String(L"ac"), keys[3]);
}

TEST(Compare, CharPointerKeysAreTheAddressesNotTheTexts)
{
    // Arrays and not literals, because a compiler may store two equal literals at one address and
    // the keys would then be the same.
    char first[] = "shader";
    char second[] = "shader";
    tagCharPtrCompare cmp;
    EXPECT_FALSE(cmp.isEqual(first, second));
    // Which array lies lower in memory is not fixed, so the test only requires that exactly one of
    // the two directions is less.
    EXPECT_NE(cmp.isLess(first, second), cmp.isLess(second, first));

    Map2<const char*, int, tagCharPtrCompare> map;
    EXPECT_TRUE(map.addItem(first, 1));
    EXPECT_TRUE(map.addItem(second, 2));
    // The same address again is a duplicate, so the value 1 stays.
    EXPECT_FALSE(map.addItem(first, 3));
    EXPECT_EQ(2u, map.getCount());
    EXPECT_EQ(1, map.getValueByKey(first));
    EXPECT_EQ(2, map.getValueByKey(second));
}
