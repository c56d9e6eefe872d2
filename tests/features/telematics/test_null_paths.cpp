// The telematics lists when an allocation fails: a dealer list or news page that cannot grow
// leaves its items with the answer and still raises its event; an SMS item that cannot be made
// or appended is lost alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/features/telematics/TelematicsFixture.h"
#include "tests/support/FailEach.h"

namespace {

using namespace Tavrel;
using TavrelTest::FailNth;
using TavrelTest::failEachAllocation;
using TavrelTest::MemoryScope;

// Checks what the telematics lists hold after an allocation fails while an answer is being
// handled. Each test passes the answer straight to onDispatchEvent and arms the fault around that
// call alone, so that building the answer and checking the result are not disturbed. The round is
// repeated with a different allocation failing each time, and the number of failures returned
// shows how many allocations the handler makes. A round must therefore end with the list emptied,
// ready for the next one. Dealers and news items are moved out of the answer, while SMS items are
// copied from it.
class TelematicsNullPathsTest : public TavrelTest::TelematicsFixture {
protected:
    Object* proxy() { return static_cast<Object*>(m_pProxy); }
    // The caller owns the answer and must delete it. The dealers belong to the answer until a
    // handler takes them out.
    static CData_Rsp_getDealerInfo* dealers(std::initializer_list<const wchar_t*> names)
    {
        CData_Rsp_getDealerInfo* answer = new CData_Rsp_getDealerInfo();
        for (const wchar_t* name : names) {
            CData_DealerInfo* dealer = new CData_DealerInfo();
            dealer->m_strName = name;
            answer->m_aryDealer.addItem(dealer);
        }
        return answer;
    }
};

TEST_F(TelematicsNullPathsTest, ADealerListThatCannotGrowLeavesTheDealersWithTheAnswer)
{
    CUserManager& user = m_pLogic->getUserManager();
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        // One dealer is stored beforehand so that a failing round can show the old list being
        // dropped even though the new one cannot be taken. Deleting the answer straight after is
        // fine, as its dealer has already moved to the manager.
        CData_Rsp_getDealerInfo* old = dealers({L"old"});
        user.onDispatchEvent(proxy(), 7, old);
        delete old;
        ASSERT_EQ(user.getDealerSize(), 1u);
        CData_Rsp_getDealerInfo* answer = dealers({L"A", L"B", L"C"});
        // Kept to compare by address: the same object must turn up in the manager after success,
        // or still be in the answer after a failure.
        CData_DealerInfo* first = answer->m_aryDealer.getItem(0);
        m_events.clear();
        FailNth fault(n);
        user.onDispatchEvent(proxy(), 7, answer);
        // The fault is ended before the expectations run, so their own allocations cannot be hit.
        if (fault.stop()) {
            EXPECT_EQ(user.getDealerSize(), 0u) << "the stored dealers are gone all the same";
            ASSERT_EQ(answer->m_aryDealer.getCount(), 3u);
            EXPECT_EQ(answer->m_aryDealer.getItem(0), first);
        } else {
            ASSERT_EQ(user.getDealerSize(), 3u);
            EXPECT_EQ(user.getDealerInfoByIndex(0), first);
            EXPECT_EQ(user.getDealerInfoByIndex(2)->m_strName, L"C");
            EXPECT_EQ(answer->m_aryDealer.getCount(), 0u);
        }
        EXPECT_TRUE(user.isDealerListLoaded());
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{11});
        delete answer; // the framework's release: deletes what the answer still owns
        // An empty answer makes the manager drop its dealers, so they are gone before the memory
        // scope closes.
        CData_Rsp_getDealerInfo* none = dealers({});
        user.onDispatchEvent(proxy(), 7, none);
        delete none;
    });
    // The dealers themselves move as pointers, so the block that holds the list is all that gets
    // allocated.
    EXPECT_EQ(failures, 1u) << "the list's block";
}

TEST_F(TelematicsNullPathsTest, ANewsPageThatCannotBeAppendedStaysWithTheAnswerAndStillRaises)
{
    CDataNewsList* list = m_pLogic->getNewsManager().getNewsList(3);
    ASSERT_NE(list, nullptr);
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        // Each round starts from an empty list; the request that refreshing may send is of no
        // interest and is thrown away.
        list->refresh();
        sent();
        MemoryScope scope;
        CData_Rsp_requestNewsList* answer = new CData_Rsp_requestNewsList();
        answer->m_uiNewsType = 3;
        answer->m_uiStartIndex = 0;
        answer->m_bMore = false;
        for (const wchar_t* id : {L"n0", L"n1", L"n2", L"n3"}) {
            CData_NewsItem* item = new CData_NewsItem();
            item->m_strNewsID = id;
            answer->m_aryItem.addItem(item);
        }
        m_events.clear();
        FailNth fault(n);
        list->onDispatchEvent(proxy(), 50, answer);
        bool failed = fault.stop();
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{60});
        EXPECT_FALSE(list->hasMore()) << "the answer's flag, taken in either case";
        EXPECT_EQ(list->getNewsCount(), failed ? 0u : 4u);
        // The page moves as a whole or not at all: 4 items in the list and 0 in the answer, or the
        // reverse.
        EXPECT_EQ(answer->m_aryItem.getCount(), failed ? 4u : 0u);
        if (!failed) {
            EXPECT_EQ(list->getNewsByIndex(3)->m_strNewsID, L"n3");
        }
        delete answer;
        // Makes the list let go of the page's items while the memory scope is still open.
        list->refresh();
        sent();
    });
    EXPECT_EQ(failures, 1u) << "the list's block";
}

TEST_F(TelematicsNullPathsTest, AnSMSItemThatCannotBeMadeOrAppendedIsLostAlone)
{
    // A manager of the test's own, yet its event 70 is expected in m_events, which listens to the
    // TBoxService logic.
    CTBoxSMSManager* sms = CTBoxSMSManager::createObject();
    ASSERT_NE(sms, nullptr);
    sms->initialize();
    // One answer serves all the rounds, which works only because the handler copies the items and
    // leaves the answer's four in place.
    CData_Rsp_getSMSList* answer = new CData_Rsp_getSMSList();
    for (int i = 0; i < 4; ++i) {
        CData_TBoxSMSInfo* info = new CData_TBoxSMSInfo();
        info->m_iID = 10 + i;
        info->m_strName = String::format(L"name%d", i);
        info->m_strContent = String::format(L"text%d", i);
        answer->m_arySMS.addItem(info);
    }
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        m_events.clear();
        FailNth fault(n);
        sms->onDispatchEvent(proxy(), 61, answer);
        bool failed = fault.stop();
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{70});
        EXPECT_EQ(answer->m_arySMS.getCount(), 4u) << "copied, not taken";
        // Whichever allocation fails, just one item is missing; the ones after it are still added.
        ASSERT_EQ(sms->getSMSCount(), failed ? 3u : 4u);
        // The ones kept are whole and in the answer's order.
        int last = 0;
        // The ids run from 10 to 13, so a strictly rising id proves both the order and that
        // nothing is doubled. The texts follow from the id: item 12 must be "name2" and "text2".
        for (unsigned int i = 0; i < sms->getSMSCount(); ++i) {
            CDataTBoxSMSItem* item = sms->getSMSByIndex(i);
            ASSERT_NE(item, nullptr);
            EXPECT_GT(item->getID(), last);
            last = item->getID();
            EXPECT_EQ(item->getName(), String::format(L"name%d", item->getID() - 10));
            EXPECT_EQ(item->getContent(), String::format(L"text%d", item->getID() - 10));
        }
        CData_Rsp_getSMSList empty;
        sms->onDispatchEvent(proxy(), 61, &empty);
    });
    // The list grows for the first, second and third item, to 1, 2 and 4 places, and the fourth
    // fits. With the four items that makes 4 + 3 = 7.
    EXPECT_EQ(failures, 7u) << "four items and the list's blocks of 1, 2 and 4";
    delete answer;
    sms->unInitialize();
    delete sms;
}

} // namespace
