// Array2<T>: plain and String values, growth, insertion, removal, copies and failed growth.
#include "containers/Array2.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/base/String.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::Array2;
using Tavrel::Memory;
using Tavrel::String;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::MemoryScope;

namespace {

// Exposes the block and the capacity, which Array2 keeps as inherited members, so that a test can
// tell a moved block from a kept one and look at slots past the count.
template <typename T>
class Array2Probe : public Array2<T> {
public:
    using Array2<T>::Array2;
    // Declaring the copy constructor below suppresses the implicit default constructor, and the
    // using-declaration does not inherit one, so it is asked for here; probes built without a
    // capacity need it.
    Array2Probe() = default;
    Array2Probe(const Array2Probe&) = default;
    Array2Probe& operator=(const Array2Probe&) = default;
    unsigned int capacity() const { return this->m_uiCapacity; }
    const T* block() const { return this->m_pItem; }
};

// Copies out the values below the count through getItem, so that one comparison checks count,
// order and values together. Spare slots of the block do not appear.
template <typename T>
std::vector<T> contents(const Array2<T>& array)
{
    std::vector<T> out;
    for (unsigned int i = 0; i < array.getCount(); ++i) {
        out.push_back(array.getItem(i));
    }
    return out;
}

// Same walk as contents, but each String becomes a std::wstring of its own, so the result stays as
// it was when the array is changed afterwards.
std::vector<std::wstring> texts(const Array2<String>& array)
{
    std::vector<std::wstring> out;
    for (unsigned int i = 0; i < array.getCount(); ++i) {
        out.push_back(array.getItem(i).str());
    }
    return out;
}

// The results of addItem are not looked at here, so a test that injects an allocation fault builds
// its lists first and arms the fault afterwards.
Array2<String> strings(std::initializer_list<const wchar_t*> list)
{
    Array2<String> array;
    for (const wchar_t* text : list) {
        array.addItem(String(text));
    }
    return array;
}

// Appends the same value n times and notes the capacity whenever it differs from the last one
// noted. With n = 5 the capacities after the appends are 1, 2, 4, 4, 7, which gives {1, 2, 4, 7}.
template <typename T>
std::vector<unsigned int> capacitiesOfAppends(const T& value, int n)
{
    Array2Probe<T> array;
    std::vector<unsigned int> capacities;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(array.addItem(value));
        if (capacities.empty() || capacities.back() != array.capacity()) {
            capacities.push_back(array.capacity());
        }
    }
    return capacities;
}

} // namespace

// A full block of capacity c grows to c * 3 / 2 + 1 in integer arithmetic: 4 gives 7, 7 gives 11,
// 17 gives 26. Twenty-six appends fill the last block exactly; one more would add another capacity
// to the list.
TEST(Array2, GrowsByHalfPlusOneFromEmpty)
{
    MemoryScope scope;
    const std::vector<unsigned int> expected = {1, 2, 4, 7, 11, 17, 26};
    EXPECT_EQ(expected, capacitiesOfAppends<int>(5, 26));
    EXPECT_EQ(expected, capacitiesOfAppends<String>(String(L"grow"), 26));
}

// The capacity argument makes the slots but leaves the count at 0. Three empty strings cost one
// live allocation, the block itself, so the "String" count rises by 1 and the unnamed count stays.
TEST(Array2, StringArrayWithCapacityHoldsEmptyStringsInOneStringBlock)
{
    MemoryScope scope;
    long strings = Memory::getLiveCount("String");
    long unnamed = Memory::getLiveCount(NULL);
    Array2Probe<String> array(3);
    EXPECT_EQ(0u, array.getCount());
    EXPECT_EQ(3u, array.capacity());
    ASSERT_NE(nullptr, array.block());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(array.block()[i].isEmpty());
    }
    EXPECT_EQ(strings + 1, Memory::getLiveCount("String"));
    EXPECT_EQ(unnamed, Memory::getLiveCount(NULL));
}

TEST(Array2, PlainBlocksHaveNoClassName)
{
    MemoryScope scope;
    long unnamed = Memory::getLiveCount(NULL);
    Array2<unsigned int> array(2);
    EXPECT_EQ(unnamed + 1, Memory::getLiveCount(NULL));
    Array2<int>* heap = new Array2<int>();
    // This count is absolute, not a difference from a baseline: it expects no other heap-allocated
    // Array2 to be alive at this point.
    EXPECT_EQ(1, Memory::getLiveCount("Array2"));
    delete heap;
}

TEST(Array2, ReadsPastTheCountGiveTheDefaultValue)
{
    Array2<int> numbers;
    numbers.addItem(4);
    EXPECT_EQ(0, numbers.getItem(1));
    // UINT_MAX catches a bounds check that adds one to the index: the sum would wrap to 0 and
    // pass.
    EXPECT_EQ(0, numbers.getItem(UINT_MAX));
    Array2<String> texts;
    texts.addItem(String(L"a"));
    EXPECT_TRUE(texts.getItem(1).isEmpty());
    texts.resetIterator();
    EXPECT_EQ(String(L"a"), texts.next());
    EXPECT_FALSE(texts.hasNext());
    EXPECT_TRUE(texts.next().isEmpty());
    // The same through a reference: the stored value itself, the default value past the count.
    texts.addItem(String(L"b"));
    EXPECT_EQ(String(L"b"), texts.getItemRef(1));
    EXPECT_TRUE(texts.getItemRef(2).isEmpty());
    EXPECT_TRUE(texts.getItemRef(UINT_MAX).isEmpty());
    EXPECT_EQ(0, numbers.getItemRef(1));
    EXPECT_EQ(4, numbers.getItemRef(0));
}

// insertItem on a String array: a position, the list before, the list after.
TEST(Array2, InsertItemMovesTheLaterValuesUp)
{
    struct Case {
        const char* name;
        std::vector<const wchar_t*> before;
        unsigned int pos;
        std::vector<std::wstring> after;
    };
    // Four appends leave a capacity of 4, so the insertion into the full array has to grow the
    // block as well as shift; three values also sit in a block of 4, so the middle case shifts in
    // place. A position past the count, 9 with two values, is taken as the count.
    const std::vector<Case> cases = {
        {"front of an empty array", {}, 0, {L"x"}},
        {"front of a full array", {L"a", L"b", L"c", L"d"}, 0, {L"x", L"a", L"b", L"c", L"d"}},
        {"middle", {L"a", L"b", L"c"}, 1, {L"a", L"x", L"b", L"c"}},
        {"at the count", {L"a", L"b"}, 2, {L"a", L"b", L"x"}},
        {"past the count appends", {L"a", L"b"}, 9, {L"a", L"b", L"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        Array2<String> array;
        for (const wchar_t* text : c.before) {
            array.addItem(String(text));
        }
        EXPECT_TRUE(array.insertItem(c.pos, String(L"x")));
        EXPECT_EQ(c.after, texts(array));
    }
    Array2<int> numbers;
    numbers.addItem(2);
    numbers.addItem(3);
    numbers.insertItem(0, 1);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), contents(numbers));
}

TEST(Array2, DeleteItemMovesTheLaterValuesDown)
{
    MemoryScope scope;
    Array2Probe<String> array;
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"}) {
        array.addItem(String(text));
    }
    EXPECT_TRUE(array.deleteItem(1));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"c", L"d"}), texts(array));
    // The vacated slot holds no copy of the moved value.
    EXPECT_TRUE(array.block()[3].isEmpty());
    // Index 2 is the last value by now, so nothing has to move down. Right after that the same
    // index equals the count of 2 and is refused.
    EXPECT_TRUE(array.deleteItem(2));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"c"}), texts(array));
    EXPECT_FALSE(array.deleteItem(2));
    EXPECT_FALSE(array.deleteItem(UINT_MAX));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"c"}), texts(array));

    Array2<int> numbers;
    EXPECT_FALSE(numbers.deleteItem(0));
    numbers.addItem(1);
    numbers.addItem(2);
    EXPECT_TRUE(numbers.deleteItem(0));
    EXPECT_EQ((std::vector<int>{2}), contents(numbers));
}

TEST(Array2, AddItemsAppendsCopies)
{
    MemoryScope scope;
    Array2Probe<String> array;
    Array2<String> empty;
    EXPECT_TRUE(array.addItems(empty));
    EXPECT_EQ(nullptr, array.block());
    Array2<String> other = strings({L"a", L"b"});
    EXPECT_TRUE(array.addItems(other));
    // Source and receiver are one object here: the number of values to copy must be fixed before
    // the count rises, and the old values must stay readable if the block moves.
    EXPECT_TRUE(array.addItems(array));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"a", L"b"}), texts(array));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), texts(other));
}

// The block grows through 1, 2, 4, 7, 11, 17, 26, 40, 61, 92 and 139 slots, so the first value has
// to survive ten moves.
TEST(Array2, GrowthKeepsEveryString)
{
    MemoryScope scope;
    Array2<String> array;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 100; ++i) {
        expected.push_back(L"value " + std::to_wstring(i));
        array.addItem(String(expected.back()));
    }
    EXPECT_EQ(expected, texts(array));
}

TEST(Array2, CopiesAreDeepAndSelfAssignmentKeepsTheValues)
{
    MemoryScope scope;
    Array2<String> original = strings({L"a", L"b", L"c"});
    Array2<String> copy(original);
    copy.deleteItem(0);
    copy.addItem(String(L"d"));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), texts(original));
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"c", L"d"}), texts(copy));

    Array2<String> target = strings({L"x"});
    target = original;
    EXPECT_EQ(texts(original), texts(target));
    // Through the second name the array is assigned to itself. Dropping the old values before
    // copying the source would empty both, as they are the same object.
    Array2<String>& same = target;
    target = same;
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), texts(target));
    target = Array2<String>();
    EXPECT_EQ(0u, target.getCount());

    Array2<int> numbers;
    numbers.addItem(1);
    Array2<int> numbersCopy(numbers);
    numbersCopy.addItem(2);
    EXPECT_EQ((std::vector<int>{1}), contents(numbers));
    EXPECT_EQ((std::vector<int>{1, 2}), contents(numbersCopy));
}

TEST(Array2, FailedGrowthLeavesTheArrayUnchanged)
{
    MemoryScope scope;
    Array2Probe<String> texts4;
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"}) {
        texts4.addItem(String(text));
    }
    // Four values fill the capacity of 4, so one more needs a new block. The address is kept
    // because equal contents alone would not show that the old block stayed in place.
    const String* block = texts4.block();
    Array2<String> more = strings({L"e"});
    Array2<String> target = strings({L"t"});
    {
        FailAllocation fault(1, "String");
        EXPECT_FALSE(texts4.addItem(String(L"e")));
    }
    {
        FailAllocation fault(1, "String");
        EXPECT_FALSE(texts4.insertItem(0, String(L"e")));
    }
    {
        FailAllocation fault(1, "String");
        EXPECT_FALSE(texts4.addItems(more));
    }
    {
        FailAllocation fault(1, "String");
        // Assignment gives no success flag, so the failure shows in the target, which must still
        // hold its old value "t" and not a part of the source.
        target = texts4;
    }
    // No fault is armed here: the request is refused for its size alone.
    EXPECT_FALSE(texts4.ensureCapacity(UINT_MAX));
    EXPECT_EQ(block, texts4.block());
    EXPECT_EQ(4u, texts4.capacity());
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"d"}), texts(texts4));
    EXPECT_EQ((std::vector<std::wstring>{L"t"}), texts(target));

    Array2Probe<int> numbers;
    numbers.addItem(1);
    {
        // Blocks of int are allocated without a class name, so this fault is armed without one,
        // unlike the "String" faults above.
        FailAllocation fault(1);
        EXPECT_FALSE(numbers.addItem(2));
    }
    EXPECT_EQ((std::vector<int>{1}), contents(numbers));
    EXPECT_EQ(1u, numbers.capacity());
}

TEST(Array2, MakesNoPointerChecks)
{
    CheckRecorder recorder;
    Array2<String> array = strings({L"a", L"b"});
    array.getItem(0);
    array.resetIterator();
    array.next();
    array.insertItem(0, String(L"c"));
    array.deleteItem(1);
    array.clear();
    Array2<const char*> pointers;
    pointers.addItem("text");
    pointers.getItem(0);
    EXPECT_TRUE(recorder.locations().empty());
}

// An array's own value appended, with room left and when the block must grow (capacities 1, 2
// and 4 are full at 1, 2 and 4 values).
TEST(Array2, AppendingItsOwnValueCopiesItBeforeTheBlockMoves)
{
    MemoryScope scope;
    // From capacity 1 the block grows at the second and the third value, from 2 at the third, from
    // 3 at the fourth, and from 4 not at all.
    for (unsigned int capacity : {1u, 2u, 3u, 4u}) {
        Array2Probe<int> numbers(capacity);
        Array2Probe<String> texts_(capacity);
        for (int i = 0; i < 4; ++i) {
            numbers.addItem(i == 0 ? 7 : numbers.block()[0]);
            texts_.addItem(i == 0 ? String(L"seven") : texts_.block()[0]);
        }
        EXPECT_EQ((std::vector<int>{7, 7, 7, 7}), contents(numbers)) << capacity;
        EXPECT_EQ((std::vector<std::wstring>{L"seven", L"seven", L"seven", L"seven"}), texts(texts_)) << capacity;
    }
}

TEST(Array2, ClearKeepingBlockDropsTheValuesAndKeepsTheBlock)
{
    MemoryScope scope;
    Array2Probe<String> array;
    array.addItem(String(L"a"));
    array.addItem(String(L"b"));
    // This address is read again after the clear, which is valid just because the block is kept
    // and its slots remain constructed strings.
    const String* block = array.block();
    unsigned int capacity = array.capacity();
    array.clearKeepingBlock();
    EXPECT_EQ(0u, array.getCount());
    EXPECT_FALSE(array.hasNext());
    EXPECT_EQ(block, array.block());
    EXPECT_EQ(capacity, array.capacity());
    // The slots let go of their strings: they read as empty until filled again.
    EXPECT_TRUE(block[0].isEmpty());
    array.addItem(String(L"c"));
    EXPECT_EQ((std::vector<std::wstring>{L"c"}), texts(array));
    EXPECT_EQ(block, array.block());
}
