// List2<T>: insertion by position, pops at both ends, removal by value and indexed reads.
#include "containers/List2.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/base/String.h"
#include "tests/containers/ContainerTestSupport.h"
#include "tests/support/LeakCheck.h"

using Tavrel::List2;
using Tavrel::Memory;
using Tavrel::String;
using TavrelTest::CheckRecorder;
using TavrelTest::FailAllocation;
using TavrelTest::MemoryScope;

namespace {

// Reaches the list's inner pointers and counters by deriving from it. The base depends on T, so
// its members have to be named through this->.
template <typename T>
class List2Probe : public List2<T> {
public:
    // Tests all five fields and not just the count, so a removal that left a stale tail or
    // position pointer behind would be noticed.
    bool empty() const
    {
        return this->m_pHead == NULL && this->m_pTail == NULL && this->m_pPosition == NULL &&
               this->m_uiPosition == 0 && this->m_uiCount == 0;
    }
    // Values head to tail, checking the links both ways and the count.
    std::vector<T> values() const
    {
        std::vector<T> out;
        // Trails one node behind the walk. It starts as NULL because the head must have no
        // predecessor.
        const typename List2<T>::tagNode* previous = NULL;
        for (const typename List2<T>::tagNode* node = this->m_pHead; node != NULL; node = node->pNext) {
            EXPECT_EQ(previous, node->pPrevious);
            out.push_back(node->value);
            previous = node;
        }
        // After the loop previous is the last node reached, or NULL for an empty list. Either way
        // the tail has to match it, which catches a tail left on a removed node.
        EXPECT_EQ(previous, this->m_pTail);
        EXPECT_EQ(out.size(), this->m_uiCount);
        return out;
    }
};

typedef std::vector<unsigned int> Values;

// Builds the starting contents through addLast, so the list ends up in the order of the vector. A
// failed ASSERT_TRUE returns from this helper only. The calling test goes on with a shorter list
// and reports the mismatch later.
void fill(List2<unsigned int>& list, const Values& values)
{
    for (unsigned int v : values) {
        ASSERT_TRUE(list.addLast(v));
    }
}

} // namespace

TEST(List2, InsertPlacesTheValueAtItsIndexOrAppends)
{
    struct Case {
        const char* name;
        Values before;
        unsigned int pos;
        Values after;
    };
    // The value inserted is 9 in each case. A position inside the list puts 9 before the element
    // that was there, so {1, 2, 3} at 1 gives {1, 9, 2, 3}. A position at or past the count
    // appends. UINT_MAX is what count - 1 wraps to when the unsigned count is 0, and it must
    // append like other large positions.
    const std::vector<Case> cases = {
        {"count - 1 on one element", {7}, 0, {9, 7}},
        {"count on a non-empty list", {7, 8}, 2, {7, 8, 9}},
        {"count - 1 on an empty list (wrapped)", {}, UINT_MAX, {9}},
        {"0 on an empty list", {}, 0, {9}},
        {"inside, first half", {1, 2, 3}, 1, {1, 9, 2, 3}},
        {"inside, last slot", {1, 2, 3}, 2, {1, 2, 9, 3}},
        {"far past the count", {1, 2, 3}, 10, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        List2Probe<unsigned int> list;
        fill(list, c.before);
        EXPECT_TRUE(list.insert(c.pos, 9));
        EXPECT_EQ(c.after, list.values());
        // Reads the tail through the public call as well, since both an append and an insert
        // before the last element have to leave it right.
        EXPECT_EQ(c.after.back(), list.getLast());
    }
}

TEST(List2, PopsOnAnEmptyListGiveTheDefaultAndChangeNothing)
{
    // The default is a value-initialized T: 0 for numbers, an empty String for texts. A caller
    // can't tell a popped 0 from an empty list by the result alone.
    List2Probe<unsigned int> numbers;
    EXPECT_EQ(0u, numbers.popLast());
    EXPECT_EQ(0u, numbers.popFirst());
    EXPECT_TRUE(numbers.empty());
    List2<String> texts;
    EXPECT_TRUE(texts.popLast().isEmpty());
    EXPECT_TRUE(texts.getLast().isEmpty());
}

TEST(List2, PopsTakeTheEnds)
{
    MemoryScope scope;
    List2Probe<unsigned int> list;
    fill(list, {1, 2, 3, 4});
    EXPECT_EQ(4u, list.popLast());
    EXPECT_EQ(1u, list.popFirst());
    // 4 left from the tail and 1 from the head, so 2 and 3 remain and values() confirms that both
    // new ends were relinked.
    EXPECT_EQ((Values{2, 3}), list.values());
}

// Every way of removing the only element resets the whole list, which stays usable.
TEST(List2, RemovingTheOnlyElementResetsTheList)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough here because the lambdas below capture nothing.
        void (*remove)(List2<unsigned int>&);
    };
    const Case cases[] = {
        {"popLast", [](List2<unsigned int>& l) { EXPECT_EQ(5u, l.popLast()); }},
        {"popFirst", [](List2<unsigned int>& l) { EXPECT_EQ(5u, l.popFirst()); }},
        {"deleteItem", [](List2<unsigned int>& l) { EXPECT_TRUE(l.deleteItem(5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        List2Probe<unsigned int> list;
        fill(list, {5});
        c.remove(list);
        // The last node is head and tail at once, so removing it has to clear both ends, the
        // position and the count together.
        EXPECT_TRUE(list.empty());
        // Refilling would follow a dangling tail pointer if the reset had missed one.
        fill(list, {6, 7});
        EXPECT_EQ((Values{6, 7}), list.values());
    }
}

TEST(List2, DeleteItemRemovesOneMatchingElement)
{
    struct Case {
        const char* name;
        Values before;
        unsigned int value;
        bool removed;
        Values after;
    };
    // The cases cover each place where a node is unlinked differently: head, tail and inside. With
    // duplicates only the match nearest the head goes, so {5, 1, 5} becomes {1, 5} and not {5, 1}
    // or {1}.
    const std::vector<Case> cases = {
        {"empty list", {}, 5, false, {}},
        {"absent", {1, 2, 3}, 5, false, {1, 2, 3}},
        {"head", {5, 1, 2}, 5, true, {1, 2}},
        {"tail", {1, 2, 5}, 5, true, {1, 2}},
        {"inside", {1, 5, 2}, 5, true, {1, 2}},
        {"held twice, first at the head", {5, 1, 5}, 5, true, {1, 5}},
        {"held twice inside", {1, 5, 2, 5, 3}, 5, true, {1, 2, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        List2Probe<unsigned int> list;
        fill(list, c.before);
        EXPECT_EQ(c.removed, list.deleteItem(c.value));
        EXPECT_EQ(c.after, list.values());
    }
}

TEST(List2, IndexedReadsWalkFromEitherEnd)
{
    List2<unsigned int> list;
    // Each value is 10 plus its index, so a walk that stops one node off shows up as a wrong
    // number. Seven elements give both halves and a middle one to read.
    fill(list, {10, 11, 12, 13, 14, 15, 16});
    for (unsigned int i = 0; i < 7; ++i) {
        EXPECT_EQ(10 + i, list.getItem(i)) << i;
    }
    // 7 is the count, the first index out of range. The result is the default 0, which is not
    // among the stored values.
    EXPECT_EQ(0u, list.getItem(7));
    EXPECT_EQ(0u, list.getItem(UINT_MAX));
    EXPECT_EQ(16u, list.getLast());
}

TEST(List2, StringValuesAreCopiedAndFreed)
{
    MemoryScope scope;
    List2Probe<String> list;
    String text(L"first");
    list.addLast(text);
    // Changing the variable after addLast must not reach the list, which holds a copy of its own.
    text = L"changed";
    list.insert(0, String(L"zero"));
    list.addLast(String(L"last"));
    // The list is now zero, first, last, so index 1 holds the text as it was when added. Deleting
    // it and popping the tail leaves zero alone.
    EXPECT_EQ(String(L"first"), list.getItem(1));
    EXPECT_TRUE(list.deleteItem(String(L"first")));
    EXPECT_EQ(String(L"last"), list.popLast());
    EXPECT_EQ(String(L"zero"), list.getLast());
    list.addLast(String(L"again"));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(List2, FailedNodeAllocationStoresNothing)
{
    MemoryScope scope;
    List2Probe<unsigned int> list;
    fill(list, {1, 2});
    {
        // Each fault sits in its own block, so the append and the insertion in the middle are
        // tested separately. Both have to report false and leave links and count as they were.
        FailAllocation fault(1);
        EXPECT_FALSE(list.addLast(3));
    }
    {
        FailAllocation fault(1);
        EXPECT_FALSE(list.insert(1, 3));
    }
    EXPECT_EQ((Values{1, 2}), list.values());
}

TEST(List2, NodesHaveNoClassNameAndNoChecksAreMade)
{
    MemoryScope scope;
    CheckRecorder recorder;
    List2<unsigned int> list;
    // A NULL name asks for the blocks allocated without a class name. The list itself is on the
    // stack, so the two extra blocks are its nodes.
    long unnamed = Memory::getLiveCount(NULL);
    list.addLast(1);
    list.insert(0, 2);
    EXPECT_EQ(unnamed + 2, Memory::getLiveCount(NULL));
    // The list holds 2, 1 here. Index 1 is read, 2 is popped, and deleteItem(1) removes the rest,
    // so reading and both kinds of removal run under the recorder.
    list.getItem(1);
    list.popFirst();
    list.deleteItem(1);
    EXPECT_TRUE(recorder.locations().empty());
}
