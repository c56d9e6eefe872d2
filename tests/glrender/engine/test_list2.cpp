// The containers' List2 as the GL engine uses it: insertion at the ends and inside, pops of an empty
// list, and removal of the first of two equal values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/List2.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Reading through getCount and getItem, rather than the list's insides, makes one vector
// comparison check length and order together.
std::vector<int> values(const List2<int>& list)
{
    std::vector<int> out;
    for (unsigned int i = 0; i < list.getCount(); ++i) {
        out.push_back(list.getItem(i));
    }
    return out;
}

TEST(List2, InsertPlacesBeforeTheIndexAndAppendsPastTheEnd)
{
    TavrelTest::MemoryScope scope;
    // The last case passes 0u - 1u, which wraps to the largest unsigned value, as a caller
    // computing count - 1 on an empty list would. It lies past the end, so the 9 is appended and
    // becomes the only item.
    struct {
        const char* name;
        std::vector<int> start;
        unsigned int pos;
        std::vector<int> expected;
    } cases[] = {
        {"count - 1 of one", {1}, 0, {9, 1}},
        {"inside", {1, 2, 3}, 1, {1, 9, 2, 3}},
        {"at the count", {1, 2}, 2, {1, 2, 9}},
        {"wrapped index on an empty list", {}, 0u - 1u, {9}},
    };
    for (const auto& c : cases) {
        List2<int> list;
        for (int v : c.start) {
            list.addLast(v);
        }
        list.insert(c.pos, 9);
        EXPECT_EQ(values(list), c.expected) << c.name;
        // An append must move the tail, while an insertion before an index must leave it alone:
        // {1, 2, 3} at 1 still ends in 3.
        EXPECT_EQ(list.getLast(), c.expected.back()) << c.name;
    }
}

TEST(List2, PopsOfAnEmptyListGiveTheDefaultAndRemovalTakesTheFirstMatch)
{
    TavrelTest::MemoryScope scope;
    List2<int> list;
    EXPECT_EQ(list.popLast(), 0);
    EXPECT_EQ(list.popFirst(), 0);
    EXPECT_EQ(list.getItem(0), 0);
    for (int v : {5, 7, 5, 8}) {
        list.addLast(v);
    }
    // Of 5, 7, 5, 8 the leading 5 goes, leaving 7, 5, 8; taking the later one would leave 5, 7, 8.
    EXPECT_TRUE(list.deleteItem(5));
    EXPECT_EQ(values(list), (std::vector<int>{7, 5, 8}));
    EXPECT_FALSE(list.deleteItem(4));
    EXPECT_EQ(list.popLast(), 8);
    EXPECT_EQ(list.popFirst(), 7);
    EXPECT_EQ(list.popFirst(), 5);
    EXPECT_EQ(list.getCount(), 0u);
    // With the list drained the count is 0, so this index is one past the end and reads as the
    // default.
    EXPECT_EQ(list.getItem(list.getCount()), 0);
}

} // namespace
