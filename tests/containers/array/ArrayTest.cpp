// Array<T>: growth, ownership, removal, hand-over between arrays, failed growth and pointer checks.
#include "containers/Array.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/containers/ContainerTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::Array;
using Tavrel::Memory;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::MemoryScope;
using TavrelTest::TestItem;
using TavrelTest::TestObject;

namespace {

// Reaches the fields the public members do not show.
template <typename T>
class ArrayProbe : public Array<T> {
public:
    using Array<T>::Array;
    // The capacity counts allocated slots, so it can exceed getCount: three appends to an empty
    // array give a capacity of 4.
    unsigned int capacity() const { return this->m_uiCapacity; }
    T** block() const { return this->m_ppItem; }
    // Reads the slot directly, with neither the bounds test nor the pointer check of getItem, so a
    // slot past the count can be inspected. The index must be below the capacity, and a block must
    // exist.
    T* slot(unsigned int i) const { return this->m_ppItem[i]; }
    unsigned int position() const { return this->m_uiIterator; }
};

// Values of the elements in order; -1 for a NULL slot.
std::vector<int> values(const ArrayProbe<TestItem>& array)
{
    // Goes through slot rather than getItem, so that reading the values adds no pointer check
    // records and NULL slots left by resize can be shown.
    std::vector<int> out;
    for (unsigned int i = 0; i < array.getCount(); ++i) {
        TestItem* item = array.slot(i);
        out.push_back(item != NULL ? item->value : -1);
    }
    return out;
}

// Element i gets the value i, and its pointer is also kept in items, so that the test can delete
// what the array does not own. The function returns void because ASSERT_TRUE needs that; a failure
// leaves this helper but not the calling test.
void fill(Array<TestItem>& array, std::vector<TestItem*>& items, int n)
{
    for (int i = 0; i < n; ++i) {
        items.push_back(new TestItem(i));
        ASSERT_TRUE(array.addItem(items.back()));
    }
}

} // namespace

TEST(Array, GrowsByHalfPlusOneFromEmpty)
{
    MemoryScope scope;
    // Non-owning, because the same stack element is stored 26 times: an owning array would try to
    // delete it.
    ArrayProbe<TestItem> array(false);
    TestItem item;
    std::vector<unsigned int> capacities;
    for (int i = 0; i < 26; ++i) {
        ASSERT_TRUE(array.addItem(&item));
        if (capacities.empty() || capacities.back() != array.capacity()) {
            capacities.push_back(array.capacity());
        }
    }
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 4, 7, 11, 17, 26}), capacities);
}

TEST(Array, NewSlotsAreNullAndReadsPastTheCountYieldNull)
{
    ArrayProbe<TestItem> array;
    array.addItem(new TestItem(1));
    array.addItem(new TestItem(2));
    array.addItem(new TestItem(3));
    // The growth steps are 1, 2, 4, so three elements leave one allocated slot past the count.
    // That is what makes the direct read of slot 3 valid, and shows that growth fills spare slots
    // with NULL.
    ASSERT_EQ(4u, array.capacity());
    EXPECT_EQ(NULL, array.slot(3));
    EXPECT_EQ(NULL, array.getItem(3));
    EXPECT_EQ(NULL, array[3]);
    EXPECT_EQ(NULL, array.getItem(UINT_MAX));
    EXPECT_EQ(3, array[2]->value);
}

// Each operation on an array of three elements 0, 1, 2: how many elements an owning array
// destroys, what remains, and which elements (by value) an owning array gives back to the caller.
struct OwnershipCase {
    const char* name;
    // Receives the array and the list of elements made so far. An operation that creates a further
    // element must append it to the list, because the cleanup at the end walks that list.
    std::function<void(ArrayProbe<TestItem>&, std::vector<TestItem*>&)> apply;
    // Applies to the owning run; the non-owning run expects 0 for the same operation, while the
    // remaining values must agree in both.
    int destroyedWhenOwning;
    std::vector<int> remaining;
    // Values, not indexes: elements that an owning array never took or has given back, which the
    // test must delete itself.
    std::vector<int> callerKeeps;
};

TEST(Array, OwningArrayDeletesEachRemovedElementOnceAndNonOwningNone)
{
    using Items = std::vector<TestItem*>;
    // Storing the pointer a slot already holds must delete nothing, or the slot would be left
    // pointing at a freed element. popItem differs from deleteItem in that the removed element
    // goes back to the caller, so its value 0 appears in the last list.
    const std::vector<OwnershipCase> cases = {
        {"setItem same pointer", [](ArrayProbe<TestItem>& a, Items& it) { EXPECT_TRUE(a.setItem(1, it[1])); }, 0, {0, 1, 2}, {}},
        {"setItem other pointer",
         [](ArrayProbe<TestItem>& a, Items& it) {
             it.push_back(new TestItem(9));
             EXPECT_TRUE(a.setItem(1, it.back()));
         },
         1, {0, 9, 2}, {}},
        {"setItem past the count",
         [](ArrayProbe<TestItem>& a, Items& it) {
             // The refused element is not taken over, so it stays with the caller even when the
             // array owns its items; hence the 9 in the last list.
             it.push_back(new TestItem(9));
             EXPECT_FALSE(a.setItem(3, it.back()));
         },
         0, {0, 1, 2}, {9}},
        {"deleteItem index", [](ArrayProbe<TestItem>& a, Items&) { EXPECT_TRUE(a.deleteItem(1)); }, 1, {0, 2}, {}},
        {"deleteItem pointer", [](ArrayProbe<TestItem>& a, Items& it) { EXPECT_TRUE(a.deleteItem(it[2])); }, 1, {0, 1}, {}},
        {"deleteItem absent pointer",
         [](ArrayProbe<TestItem>& a, Items& it) {
             it.push_back(new TestItem(9));
             EXPECT_FALSE(a.deleteItem(it.back()));
         },
         0, {0, 1, 2}, {9}},
        // NULL is an integer constant here: it must still take the pointer form, not index 0.
        {"deleteItem NULL",
         [](ArrayProbe<TestItem>& a, Items&) {
             // Growing from 3 to 5 adds two NULL slots, and the call removes one of them, which
             // leaves one -1. Taken as index 0, the call would have removed element 0 and
             // destroyed it in the owning run.
             ASSERT_TRUE(a.resize(5));
             EXPECT_TRUE(a.deleteItem(NULL));
         },
         0, {0, 1, 2, -1}, {}},
        {"deleteItem NULL absent", [](ArrayProbe<TestItem>& a, Items&) { EXPECT_FALSE(a.deleteItem(NULL)); }, 0, {0, 1, 2}, {}},
        {"deleteItem long index",
         [](ArrayProbe<TestItem>& a, Items&) {
             long index = 1;
             EXPECT_TRUE(a.deleteItem(index));
         },
         1, {0, 2}, {}},
        {"popItem", [](ArrayProbe<TestItem>& a, Items& it) { EXPECT_TRUE(a.popItem(it[0])); }, 0, {1, 2}, {0}},
        {"popItem absent pointer",
         [](ArrayProbe<TestItem>& a, Items& it) {
             it.push_back(new TestItem(9));
             EXPECT_FALSE(a.popItem(it.back()));
         },
         0, {0, 1, 2}, {9}},
        {"resize smaller", [](ArrayProbe<TestItem>& a, Items&) { EXPECT_TRUE(a.resize(1)); }, 2, {0}, {}},
        {"resize larger", [](ArrayProbe<TestItem>& a, Items&) { EXPECT_TRUE(a.resize(5)); }, 0, {0, 1, 2, -1, -1}, {}},
        {"clear", [](ArrayProbe<TestItem>& a, Items&) { a.clear(); }, 3, {}, {}},
    };
    for (bool owning : {true, false}) {
        for (const OwnershipCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (owning ? " (owning)" : " (non-owning)"));
            MemoryScope scope;
            Items items;
            {
                ArrayProbe<TestItem> array(owning);
                fill(array, items, 3);
                // The counter is static and shared by all tests, so it is cleared after the
                // filling and just before the operation. It is read again while the array still
                // lives, before its destructor adds further deletions.
                TestItem::s_destroyed = 0;
                c.apply(array, items);
                EXPECT_EQ(owning ? c.destroyedWhenOwning : 0, TestItem::s_destroyed);
                EXPECT_EQ(c.remaining, values(array));
            }
            // An owning array deleted the rest when it was destroyed; the scope finds any
            // element deleted twice or never. Elements 0, 1, 2 come first, any added one is 9.
            for (size_t i = 0; i < items.size(); ++i) {
                // The value is worked out from the position instead of read from the element,
                // since the array may already have deleted it. Positions 0 to 2 come from fill; a
                // later one can be nothing but the added 9.
                int value = i < 3 ? int(i) : 9;
                bool kept = std::find(c.callerKeeps.begin(), c.callerKeeps.end(), value) != c.callerKeeps.end();
                // A non-owning array leaves all its elements to the test. An owning one leaves
                // just those listed in callerKeeps; deleting another here would free it twice.
                if (!owning || kept) {
                    delete items[i];
                }
            }
        }
    }
}

TEST(Array, DeleteItemAtOrPastTheCountChangesNothing)
{
    MemoryScope scope;
    ArrayProbe<TestItem> array;
    std::vector<TestItem*> items;
    fill(array, items, 3);
    TestItem::s_destroyed = 0;
    EXPECT_FALSE(array.deleteItem(3u));
    EXPECT_FALSE(array.deleteItem(UINT_MAX));
    // Converted to an unsigned index, -1 becomes a very large number and so lies past the count.
    EXPECT_FALSE(array.deleteItem(-1));
    // With a 64-bit size_t this is 2^33, whose low 32 bits are 0. An index cut to 32 bits before
    // the bounds test would delete element 0.
    EXPECT_FALSE(array.deleteItem(size_t(1) << 33));
    EXPECT_EQ(0, TestItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), values(array));
    EXPECT_EQ(NULL, array.slot(3));
}

TEST(Array, DeletingTheOnlyElementLeavesCountZeroAndSlotNull)
{
    MemoryScope scope;
    ArrayProbe<TestItem> array;
    array.addItem(new TestItem(1));
    // The plain literal 0 has to pick the index form. As a pointer it would look for a NULL slot,
    // find none and return false.
    EXPECT_TRUE(array.deleteItem(0));
    EXPECT_EQ(0u, array.getCount());
    // The block of capacity 1 outlives its last element, so slot 0 can still be read. It must be
    // NULL and not the address of the deleted element.
    EXPECT_EQ(NULL, array.slot(0));
    EXPECT_TRUE(array.addItem(new TestItem(2)));
    EXPECT_EQ(2, array.getItem(0)->value);
}

TEST(Array, ResizeSmallerLowersThePosition)
{
    MemoryScope scope;
    ArrayProbe<TestItem> array;
    std::vector<TestItem*> items;
    fill(array, items, 4);
    array.resetIterator();
    array.next();
    array.next();
    array.next();
    // Three calls of next put the position at 3, beyond the new count of 2. It has to come down to
    // 2, so that hasNext and next see the end and not a removed slot.
    ASSERT_TRUE(array.resize(2));
    EXPECT_EQ(2u, array.position());
    EXPECT_FALSE(array.hasNext());
    EXPECT_EQ(NULL, array.next());
}

TEST(Array, ObjectElementsAreDeletedThroughTheVirtualDestructor)
{
    MemoryScope scope;
    TestObject::s_destroyed = 0;
    {
        // The element type is the base class, so the counter of TestObject moves only if the
        // deletion goes through the virtual destructor: once for deleteItem, and once when the
        // array itself ends.
        Array<Tavrel::Object> array;
        array.addItem(new TestObject(1));
        array.addItem(new TestObject(2));
        array.deleteItem(0);
        EXPECT_EQ(1, TestObject::s_destroyed);
    }
    EXPECT_EQ(2, TestObject::s_destroyed);
}

TEST(Array, ClearOnANeverAllocatedArrayResetsCountAndPositionOnly)
{
    ArrayProbe<TestItem> array;
    // Resizing to the count it already has needs no slots, so no block is allocated and clear runs
    // on a NULL block.
    array.resize(0);
    array.clear();
    EXPECT_EQ(0u, array.getCount());
    EXPECT_EQ(0u, array.capacity());
    EXPECT_EQ(NULL, array.block());
}

// addItems between arrays of either kind: the hand-over happens only between owning arrays.
TEST(Array, AddItemsMovesOwnershipOnlyBetweenOwningArrays)
{
    struct Case {
        bool receiverOwns;
        bool sourceOwns;
        bool sourceEmptied;
    };
    // The source is emptied in one case out of four, where both arrays own their items; otherwise
    // it keeps its pointers and both arrays refer to the same elements.
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("receiver ") + (c.receiverOwns ? "owns" : "does not own") + ", source " +
                     (c.sourceOwns ? "owns" : "does not own"));
        MemoryScope scope;
        std::vector<TestItem*> items;
        TestItem::s_destroyed = 0;
        {
            ArrayProbe<TestItem> receiver(c.receiverOwns);
            ArrayProbe<TestItem> source(c.sourceOwns);
            receiver.addItem(new TestItem(7));
            fill(source, items, 3);
            ASSERT_TRUE(receiver.addItems(source));
            EXPECT_EQ((std::vector<int>{7, 0, 1, 2}), values(receiver));
            // After a hand-over the source has released its block too. Had it kept the pointers,
            // both destructors would delete the same three elements.
            if (c.sourceEmptied) {
                EXPECT_EQ(0u, source.getCount());
                EXPECT_EQ(0u, source.capacity());
                EXPECT_EQ(NULL, source.block());
            } else {
                EXPECT_EQ((std::vector<int>{0, 1, 2}), values(source));
            }
            EXPECT_EQ(0, TestItem::s_destroyed);
            // Element 7 was never put into items, so this is the last place where it can be
            // reached. The non-owning receiver does not touch the pointer afterwards.
            if (!c.receiverOwns) {
                delete receiver.getItem(0);
            }
        }
        // Owned elements were deleted by exactly one of the arrays.
        if (!c.receiverOwns && !c.sourceOwns) {
            for (TestItem* item : items) {
                delete item;
            }
        }
        // The receiver deletes its own 7 and the three elements it took from the non-owning
        // source, which makes 4. The source keeps its pointers but deletes nothing.
        if (c.receiverOwns && !c.sourceOwns) {
            EXPECT_EQ(4, TestItem::s_destroyed);
        }
    }
}

TEST(Array, AddItemsOfAnEmptyArrayChangesNothing)
{
    ArrayProbe<TestItem> receiver;
    ArrayProbe<TestItem> source;
    EXPECT_TRUE(receiver.addItems(source));
    EXPECT_EQ(0u, receiver.getCount());
    EXPECT_EQ(NULL, receiver.block());
}

TEST(Array, AddItemsOntoItselfKeepsItsBlock)
{
    MemoryScope scope;
    {
        ArrayProbe<TestItem> owning;
        std::vector<TestItem*> items;
        fill(owning, items, 3);
        TestItem** block = owning.block();
        // An owning array refuses itself: appending its own pointers would list each element
        // twice, and its destructor would delete them twice. A non-owning array has no such limit,
        // so the second block expects the doubled list.
        EXPECT_FALSE(owning.addItems(owning));
        EXPECT_EQ(block, owning.block());
        EXPECT_EQ((std::vector<int>{0, 1, 2}), values(owning));
    }
    {
        ArrayProbe<TestItem> viewing(false);
        TestItem a(1), b(2);
        viewing.addItem(&a);
        viewing.addItem(&b);
        EXPECT_TRUE(viewing.addItems(viewing));
        EXPECT_EQ((std::vector<int>{1, 2, 1, 2}), values(viewing));
    }
}

// Growth that cannot be allocated, or would pass 32 bits, leaves the array as it was.
TEST(Array, FailedGrowthLeavesTheArrayUnchanged)
{
    MemoryScope scope;
    ArrayProbe<TestItem> array;
    std::vector<TestItem*> items;
    fill(array, items, 4);
    ASSERT_EQ(4u, array.capacity());
    TestItem** block = array.block();
    // Created before any fault is armed, because this allocation would otherwise be the one that
    // fails. The same holds for the element put into source.
    TestItem* extra = new TestItem(9);
    {
        FailAllocation fault(1);
        EXPECT_FALSE(array.addItem(extra));
    }
    ArrayProbe<TestItem> source;
    source.addItem(new TestItem(8));
    {
        FailAllocation fault(1);
        EXPECT_FALSE(array.addItems(source));
    }
    {
        FailAllocation fault(1);
        EXPECT_FALSE(array.resize(5));
    }
    EXPECT_FALSE(array.ensureCapacity(UINT_MAX));
    EXPECT_FALSE(array.resize(UINT_MAX));
    EXPECT_EQ(block, array.block());
    EXPECT_EQ(4u, array.capacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), values(array));
    // A hand-over that fails for lack of memory must leave the source whole, or its element would
    // belong to neither array.
    EXPECT_EQ(1u, source.getCount());
    // The element that was not stored is still the caller's.
    delete extra;
}

TEST(Array, GrowthStopsAtTheLastCapacityBelow32Bits)
{
    uint64_t last = 0;
    // Follows the growth rule from 0 and keeps the last capacity that still fits 32 bits. The
    // 64-bit counter matters: the step beyond the limit must not wrap, or the loop would not end
    // there.
    for (uint64_t c = 0; c <= UINT32_MAX; c = c * 3 / 2 + 1) {
        last = c;
    }
    unsigned int result = 0;
    EXPECT_TRUE(Tavrel::ContainersInternal::growCapacity(0, last, result));
    EXPECT_EQ(last, result);
    // One slot more than the last capacity needs another growth step, and that step passes 32
    // bits, so the request is refused although last + 1 itself may fit.
    EXPECT_FALSE(Tavrel::ContainersInternal::growCapacity(0, last + 1, result));
    EXPECT_FALSE(Tavrel::ContainersInternal::growCapacity(4, UINT32_MAX, result));
    // From 4 the next step is 4 * 3 / 2 + 1 = 7, which covers the 5 slots asked for; the result is
    // the step, not the request.
    EXPECT_TRUE(Tavrel::ContainersInternal::growCapacity(4, 5, result));
    EXPECT_EQ(7u, result);
}

// The location texts an owning array passes to the pointer check, per operation, in order.
struct CheckCase {
    const char* name;
    std::function<void(Array<TestItem>&)> apply;
    std::vector<std::string> locations;
};

TEST(Array, OwningArrayChecksElementsWithItsLocationTexts)
{
    // Some texts come from the argument, not from the operation named: deleteItem and popItem by
    // pointer make no check of their own, and the recorded text stems from a[2]. Setting the same
    // pointer likewise shows just the getItem of its argument. resize and clear check each element
    // they remove, so two and three texts are expected.
    const std::vector<CheckCase> cases = {
        {"getItem", [](Array<TestItem>& a) { a.getItem(0); }, {"Array::getItem"}},
        {"getItem past the count", [](Array<TestItem>& a) { a.getItem(3); }, {}},
        {"operator[]", [](Array<TestItem>& a) { a[1]; }, {"Array::operator[]"}},
        {"setItem", [](Array<TestItem>& a) { a.setItem(0, new TestItem(9)); }, {"Array::setItem"}},
        {"setItem same pointer", [](Array<TestItem>& a) { a.setItem(0, a.getItem(0)); }, {"Array::getItem"}},
        {"next", [](Array<TestItem>& a) { a.resetIterator(); a.next(); }, {"Array::next"}},
        {"resize", [](Array<TestItem>& a) { a.resize(1); }, {"Array::resize", "Array::resize"}},
        {"clear", [](Array<TestItem>& a) { a.clear(); }, {"Array::clear", "Array::clear", "Array::clear"}},
        {"deleteItem index", [](Array<TestItem>& a) { a.deleteItem(0); }, {}},
        {"deleteItem pointer", [](Array<TestItem>& a) { a.deleteItem(a[2]); }, {"Array::operator[]"}},
        {"popItem", [](Array<TestItem>& a) { TestItem* p = a[2]; a.popItem(p); delete p; }, {"Array::operator[]"}},
        {"addItem", [](Array<TestItem>& a) { a.addItem(new TestItem(9)); }, {}},
        {"addItems from an owning array",
         [](Array<TestItem>& a) {
             // The two expected texts belong to the two elements handed over. The emptied source
             // is destroyed while the recorder still runs and must add none.
             Array<TestItem> other;
             other.addItem(new TestItem(8));
             other.addItem(new TestItem(9));
             a.addItems(other);
         },
         {"Array::operator[]", "Array::operator[]"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        Array<TestItem> array;
        std::vector<TestItem*> items;
        fill(array, items, 3);
        // Started after the filling, so that just the operation is recorded. Being declared last
        // it also ends first, before the array deletes its elements.
        CheckRecorder recorder;
        c.apply(array);
        EXPECT_EQ(c.locations, recorder.locations());
    }
}

TEST(Array, NonOwningArrayMakesNoChecks)
{
    TestItem a(1), b(2), c(3), d(4);
    Array<TestItem> source(false);
    source.addItem(&d);
    Array<TestItem> array(false);
    array.addItem(&a);
    array.addItem(&b);
    array.addItem(&c);
    CheckRecorder recorder;
    array.getItem(0);
    array[1];
    array.resetIterator();
    array.next();
    // From here the list goes from a, b, c to d, b, c, then d, b, c, d after addItems, b, c, d
    // after deleteItem, c, d after popItem and c after resize, so each call has something to work
    // on.
    array.setItem(0, &d);
    array.addItems(source);
    array.deleteItem(0);
    array.popItem(&b);
    array.resize(1);
    array.clear();
    EXPECT_TRUE(recorder.locations().empty());
}

TEST(Array, ChecksPassTheElementItself)
{
    Array<TestItem> array;
    TestItem* item = new TestItem(1);
    array.addItem(item);
    CheckRecorder recorder;
    array.getItem(0);
    auto records = recorder.take();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(item, records[0].first);
}

TEST(Array, HeapArraysCountUnderTheirClassName)
{
    MemoryScope scope;
    long before = Memory::getLiveCount("Array");
    Array<TestItem>* array = new Array<TestItem>();
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(before + 1, Memory::getLiveCount("Array"));
    // Read after the array object exists and before its first element. The element is counted
    // under its own class name, so the rise of 1 is the slot block alone.
    long unnamed = Memory::getLiveCount(NULL);
    array->addItem(new TestItem(1));
    // The slot block has no class name.
    EXPECT_EQ(unnamed + 1, Memory::getLiveCount(NULL));
    delete array;
}

namespace {

// Reads through getItem and follows the pointer at once, so unlike values it needs no probe but
// must not be given an array with NULL slots.
std::vector<int> valuesOf(const Array<TestItem>& array)
{
    std::vector<int> out;
    for (unsigned int i = 0; i < array.getCount(); ++i) {
        out.push_back(array.getItem(i)->value);
    }
    return out;
}

} // namespace

TEST(Array, InsertItemMovesTheLaterElementsUpAndRefusesPastTheCount)
{
    MemoryScope scope;
    struct tagCase {
        unsigned int index;
        bool ok;
        std::vector<int> after;
    };
    // Index 3 equals the count and appends; index 4 is refused, whereas Array2 takes a position
    // past the count as an append. Three elements sit in a block of 4, so these insertions shift
    // without growing.
    const tagCase cases[] = {
        {0, true, {9, 1, 2, 3}},
        {1, true, {1, 9, 2, 3}},
        {3, true, {1, 2, 3, 9}},
        {4, false, {1, 2, 3}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.index);
        Array<TestItem> array;
        for (int v : {1, 2, 3}) {
            array.addItem(new TestItem(v));
        }
        TestItem* item = new TestItem(9);
        EXPECT_EQ(array.insertItem(c.index, item), c.ok);
        // A refused element stays with the caller, so it is deleted here; an accepted one is
        // deleted by the array.
        if (!c.ok) {
            delete item;
        }
        EXPECT_EQ(valuesOf(array), c.after);
    }
    // A block that cannot grow leaves the array as it was.
    Array<TestItem> full;
    full.addItem(new TestItem(1));
    TestItem* item = new TestItem(2);
    {
        FailAllocation fail(1);
        EXPECT_FALSE(full.insertItem(0, item));
    }
    EXPECT_EQ(valuesOf(full), std::vector<int>{1});
    delete item;
    EXPECT_TRUE(full.ownsItems());
    EXPECT_FALSE(Array<TestItem>(false).ownsItems());
}

TEST(Array, SwapItemsExchangesBlocksWithoutAllocatingOrDeleting)
{
    MemoryScope scope;
    ArrayProbe<TestItem> a;
    ArrayProbe<TestItem> b;
    std::vector<TestItem*> items;
    fill(a, items, 3);
    b.addItem(new TestItem(7));
    TestItem** blockA = a.block();
    int destroyed = TestItem::s_destroyed;
    {
        // A swap that tried to allocate would meet this fault. The guard also switches the unused
        // fault off at the end of the block, before it can strike a later allocation.
        FailAllocation fail(1);
        EXPECT_TRUE(a.swapItems(b));
    }
    EXPECT_EQ(destroyed, TestItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{7}), values(a));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), values(b));
    // The same address on the other side shows that the blocks changed hands and the elements were
    // not copied across.
    EXPECT_EQ(blockA, b.block());
    EXPECT_TRUE(a.swapItems(a));
    EXPECT_EQ((std::vector<int>{7}), values(a));

    ArrayProbe<TestItem> borrowed(false);
    // Swapping with a non-owning array is refused: the owning side would receive elements it must
    // not delete, and its own would be left with no owner.
    EXPECT_FALSE(a.swapItems(borrowed));
    EXPECT_EQ((std::vector<int>{7}), values(a));
}
