// The paging lists' queue of pending pages: urgent and non-urgent adds at and below the limit,
// popping, and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "features/framework/CPageRequestHelper.h"

namespace {

using Tavrel::CPageRequestHelper;

// Checks the order in which a paging list's waiting pages are kept and served. The queue is an
// array whose end is served next: urgent pages go to the end, others to the front, and a limit
// decides what gives way. A page popped for sending can also be remembered as the one in flight,
// where -1 stands for none. The tests read the helper's fields directly, and this function copies
// the pending pages front to back so that whole orders can be compared.
std::vector<unsigned int> pending(const CPageRequestHelper& helper)
{
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < helper.m_aryPendingPage.getCount(); ++i) {
        out.push_back(helper.m_aryPendingPage.getItem(i));
    }
    return out;
}

// The queue before and after one add. A limit of 0 means that the queue may grow freely.
struct AddCase {
    const char* name;
    unsigned int limit;
    std::vector<unsigned int> before; // the end is served next
    unsigned int page;
    bool urgent;
    std::vector<unsigned int> after;
};

class PageRequestHelperAdd : public ::testing::TestWithParam<AddCase> {
};

TEST_P(PageRequestHelperAdd, QueuesAsTheRulesSay)
{
    const AddCase& c = GetParam();
    CPageRequestHelper helper;
    helper.m_uiMaxCount = c.limit;
    for (unsigned int page : c.before) {
        // Filled directly, so that the starting order does not depend on the add rules under test.
        helper.m_aryPendingPage.addItem(page);
    }
    helper.addPendingRequest(c.page, c.urgent);
    EXPECT_EQ(pending(helper), c.after);
    // Adding only queues a page; it does not put one in flight.
    EXPECT_EQ(helper.m_iRequestingPage, -1);
}

// With a limit of 3 and [4, 7, 9], page 4 is the one served last, so it gives way to 11 in both
// cases. An urgent 11 is put at the end and served next, a plain 11 takes over the front. A known
// page is never queued twice: urgent moves it to the end, plain leaves it where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageRequestHelperAdd,
    ::testing::Values(AddCase{"urgent_at_limit_drops_front", 3, {4, 7, 9}, 11, true, {7, 9, 11}},
                      AddCase{"plain_at_limit_overwrites_front", 3, {4, 7, 9}, 11, false, {11, 7, 9}},
                      AddCase{"plain_below_limit_goes_front", 3, {7, 9}, 11, false, {11, 7, 9}},
                      AddCase{"urgent_below_limit_goes_end", 3, {7, 9}, 11, true, {7, 9, 11}},
                      AddCase{"urgent_known_moves_to_end", 3, {4, 7, 9}, 4, true, {7, 9, 4}},
                      AddCase{"plain_known_stays", 3, {4, 7, 9}, 4, false, {4, 7, 9}},
                      AddCase{"urgent_known_at_end_stays", 3, {4, 7, 9}, 9, true, {4, 7, 9}},
                      AddCase{"no_limit_urgent_grows", 0, {1, 2, 3, 4}, 5, true, {1, 2, 3, 4, 5}},
                      AddCase{"no_limit_plain_grows", 0, {1, 2, 3, 4}, 5, false, {5, 1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST(PageRequestHelper, PopServesTheEndAndRemembersIt)
{
    CPageRequestHelper helper;
    helper.m_uiMaxCount = 3;
    EXPECT_EQ(helper.popPendingRequest(true), -1);
    EXPECT_EQ(helper.m_iRequestingPage, -1);
    helper.addPendingRequest(7, true);
    helper.addPendingRequest(9, true);
    helper.addPendingRequest(11, true);
    EXPECT_EQ(helper.popPendingRequest(true), 11);
    EXPECT_EQ(helper.m_iRequestingPage, 11);
    EXPECT_EQ(pending(helper), (std::vector<unsigned int>{7, 9}));
    // With false the page is taken off the queue but not remembered, so 11 stays in flight.
    EXPECT_EQ(helper.popPendingRequest(false), 9);
    EXPECT_EQ(helper.m_iRequestingPage, 11);
    // Takes 7, the last page, and remembers it.
    helper.popPendingRequest(true);
    // An empty list keeps the page in flight.
    EXPECT_EQ(helper.popPendingRequest(true), -1);
    EXPECT_EQ(helper.m_iRequestingPage, 7);
}

TEST(PageRequestHelper, ClearKeepsTheLimit)
{
    CPageRequestHelper helper;
    helper.m_uiMaxCount = 3;
    helper.m_iRequestingPage = 4;
    helper.addPendingRequest(1, true);
    // Both the queue and the page in flight are dropped, while the limit is a setting and stays.
    helper.clear();
    EXPECT_EQ(helper.m_uiMaxCount, 3u);
    EXPECT_EQ(helper.m_iRequestingPage, -1);
    EXPECT_TRUE(pending(helper).empty());
}

} // namespace
