// List<T>: appends and removals at the head, ownership and pointer checks.
#include "containers/List.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/containers/ContainerTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::List;
using Tavrel::Memory;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::MemoryScope;
using TavrelTest::TestItem;

namespace {

// Opens the list's protected pointers to the tests. The inherited constructors let a probe be
// built like the list, owning or not.
template <typename T>
class ListProbe : public List<T> {
public:
    using List<T>::List;
    bool empty() const { return this->m_pHead == NULL && this->m_pTail == NULL && this->m_pPosition == NULL; }
    // Gives the element at the list's position, or NULL when there is none, so a test can see
    // where the position went after a removal.
    T* positionItem() const { return this->m_pPosition != NULL ? this->m_pPosition->pItem : NULL; }
    // Values head to tail, checking the links both ways.
    std::vector<int> values() const
    {
        std::vector<int> out;
        const typename List<T>::tagNode* previous = NULL;
        for (const typename List<T>::tagNode* node = this->m_pHead; node != NULL; node = node->pNext) {
            EXPECT_EQ(previous, node->pPrevious);
            // Reads through the stored pointer, so the elements must still be alive when this is
            // called.
            out.push_back(node->pItem->value);
            previous = node;
        }
        // previous ends as the last node visited, or NULL if there was none, and must be the tail
        // in both cases.
        EXPECT_EQ(previous, this->m_pTail);
        return out;
    }
};

} // namespace

TEST(List, AppendsAtTheTailAndRemovesFromTheHead)
{
    MemoryScope scope;
    ListProbe<TestItem> list;
    EXPECT_EQ(NULL, list.getFirst());
    EXPECT_EQ(NULL, list.getLast());
    // With nothing to remove the result is false, while the reads above give NULL. None of the
    // three may touch a node.
    EXPECT_FALSE(list.removeFirst());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(list.append(new TestItem(i)));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), list.values());
    EXPECT_EQ(1, list.getFirst()->value);
    EXPECT_EQ(3, list.getLast()->value);
    // The position is set to the first element by the appends. It must move on when that element
    // is removed, or it would point at a node no longer in the list.
    EXPECT_EQ(1, list.positionItem()->value);
    // The counter is static and shared by the tests, so it is set to zero right before the step
    // being measured.
    TestItem::s_destroyed = 0;
    EXPECT_TRUE(list.removeFirst());
    EXPECT_EQ(1, TestItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{2, 3}), list.values());
    EXPECT_EQ(2, list.positionItem()->value);
    EXPECT_TRUE(list.removeFirst());
    EXPECT_TRUE(list.removeFirst());
    EXPECT_EQ(0u, list.getCount());
    // After the third removal head, tail and position must all be NULL, or the append below would
    // link onto a node that is gone.
    EXPECT_TRUE(list.empty());
    // Emptied, the list is usable again.
    ASSERT_TRUE(list.append(new TestItem(7)));
    EXPECT_EQ(7, list.getFirst()->value);
    EXPECT_EQ(7, list.getLast()->value);
    EXPECT_EQ(1u, list.getCount());
}

TEST(List, OwningListDeletesItsElementsAndNonOwningNone)
{
    MemoryScope scope;
    TestItem::s_destroyed = 0;
    {
        // A list built without arguments owns its elements. The inner block ends its life, so the
        // destructor's deletions can be counted before the test ends.
        List<TestItem> list;
        list.append(new TestItem(1));
        list.append(new TestItem(2));
    }
    EXPECT_EQ(2, TestItem::s_destroyed);
    // These live on the stack, so a list that deleted them would corrupt memory as well as raise
    // the counter.
    TestItem a(1), b(2);
    TestItem::s_destroyed = 0;
    {
        List<TestItem> view(false);
        view.append(&a);
        view.append(&b);
        // One element leaves through removeFirst and the other is still held when the view is
        // destroyed, so both ways of letting go are covered.
        view.removeFirst();
    }
    EXPECT_EQ(0, TestItem::s_destroyed);
}

TEST(List, FailedNodeAllocationStoresNothing)
{
    MemoryScope scope;
    ListProbe<TestItem> list;
    list.append(new TestItem(1));
    // Kept in a variable because a failed append does not take ownership. The caller still holds
    // the item and has to delete it, even though the list is an owning one.
    TestItem* item = new TestItem(2);
    {
        FailAllocation fault(1);
        EXPECT_FALSE(list.append(item));
    }
    EXPECT_EQ((std::vector<int>{1}), list.values());
    delete item;
}

TEST(List, OwningListChecksWithItsLocationTexts)
{
    MemoryScope scope;
    std::vector<std::string> locations;
    {
        List<TestItem> list;
        list.append(new TestItem(1));
        list.append(new TestItem(2));
        list.append(new TestItem(3));
        // Created after the appends, so only the calls below are recorded. It is also destroyed
        // before the list, so the list's own two remaining elements are not part of the
        // expectations.
        CheckRecorder recorder;
        list.getFirst();
        list.getLast();
        list.removeFirst();
        EXPECT_EQ((std::vector<std::string>{"List::getFirst", "List::getLast", "List::deleteNode"}), recorder.locations());
        {
            List<TestItem> other;
            other.append(new TestItem(4));
            other.append(new TestItem(5));
        }
        // Only the two deletions made by the destructor of the inner list are expected, one for
        // each element. The three earlier entries are absent, so reading locations() has to empty
        // the recorder.
        EXPECT_EQ((std::vector<std::string>{"List::deleteNode", "List::deleteNode"}), recorder.locations());
    }
    TestItem a(1);
    CheckRecorder recorder;
    {
        // The same calls on a non-owning list must record nothing: the checks belong to owning
        // lists only.
        List<TestItem> view(false);
        view.append(&a);
        view.getFirst();
        view.getLast();
        view.removeFirst();
    }
    EXPECT_TRUE(recorder.locations().empty());
}

TEST(List, NodesHaveNoClassName)
{
    MemoryScope scope;
    TestItem a(1);
    List<TestItem> list(false);
    // Taken after the list is built, so the difference of one is the node for the appended
    // element.
    long unnamed = Memory::getLiveCount(NULL);
    list.append(&a);
    EXPECT_EQ(unnamed + 1, Memory::getLiveCount(NULL));
}

// A list that slides (append one, drop the oldest) reuses the node it let go of: no block is
// allocated per step, the order stays right, and the kept node goes with the list.
TEST(List, ASlidingListReusesItsLastNode)
{
    MemoryScope scope;
    long unnamed = Memory::getLiveCount(NULL);
    {
        ListProbe<TestItem> list;
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(list.append(new TestItem(i)));
        }
        for (int i = 4; i <= 50; ++i) {
            ASSERT_TRUE(list.removeFirst());
            // Created before the fault is armed, so the fault is left for the append alone.
            TestItem* item = new TestItem(i);
            {
                FailAllocation fault(1); // the append must not need a new node
                ASSERT_TRUE(list.append(item)) << i;
            }
        }
        // The loop drops one and adds one for 4 to 50, so the length stays 3 and the last three
        // values remain.
        EXPECT_EQ((std::vector<int>{48, 49, 50}), list.values());
    }
    // Measured after the block, when the list's destructor has run. A kept spare node that was not
    // freed would leave the count one too high.
    EXPECT_EQ(unnamed, Memory::getLiveCount(NULL));
}

// takeFirst hands the head's element over, even from an owning list.
TEST(List, TakeFirstHandsTheElementToTheCaller)
{
    MemoryScope scope;
    ListProbe<TestItem> list;
    EXPECT_EQ(NULL, list.takeFirst());
    list.append(new TestItem(1));
    list.append(new TestItem(2));
    TestItem::s_destroyed = 0;
    TestItem* first = list.takeFirst();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->value);
    // Unlike removeFirst, the owning list must not delete the element here. Ownership passes to
    // the caller, who deletes it at the end of the test.
    EXPECT_EQ(0, TestItem::s_destroyed);
    EXPECT_EQ((std::vector<int>{2}), list.values());
    // The position moves to the new head, just as it does after removeFirst.
    EXPECT_EQ(2, list.positionItem()->value);
    delete first;
}
