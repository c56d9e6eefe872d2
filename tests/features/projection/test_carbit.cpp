// The CarBit phone link: the connect-status record's per-value events and status actions, the
// disconnect retry countdown on the manual clock, request-id pairing and application statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/carbit/CLogicBaseCarBit.h"
#include "host/ClientService.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Feeds the CarBit logic with answers and signals through its proxy, or with direct updates, and
// checks two outputs: the events, written as texts, and the calls a recording service received.
// events() and sent() hand over what has gathered since their last use, so a bare call to either
// drops leftovers before a check. The logic keeps the connect status, the pending request ids and
// the retry countdown between steps, so the rows of a case table depend on their order.
TAVREL_CLIENT_SERVICE(CarBit)

TAVREL_TEST_RECORDING_SERVICE(CarBit)
} // namespace Tavrel

namespace {

using namespace Tavrel;

// Events with the remaining retries at event 11 and the application at event 17.
struct CarBitEvents : IEventListener {
    // The retry count is read while event 11 is being handled, so the text holds the count of that
    // moment, such as 11:5 and then 11:4. An event 17 without a payload gives the bare id.
    void onDispatchEvent(Object*, unsigned int id, Object* payload) override
    {
        std::string text = std::to_string(id);
        if (id == 11) {
            text += ":" + std::to_string(CLogicBaseCarBit::getInstance()->getRemainingRetries());
        } else if (id == 17 && payload != NULL) {
            text += ":" + std::to_string(static_cast<Metatype<int>*>(payload)->getValue());
        }
        seen.push_back(text);
    }
    std::vector<std::string> seen;
};

// Fills the value array from index 0, so {0, 5} sets value 1 to 5. In the masks used here bits 0
// to 2 stand for values 0 to 2 and 0x100 for the connect status. The list must fit in the array,
// as the index is not checked.
CData_CarBitConnectStatus status(unsigned int mask, int connectStatus, std::initializer_list<int> values = {})
{
    CData_CarBitConnectStatus s;
    s.m_uiMask = mask;
    s.m_iConnectStatus = connectStatus;
    unsigned int i = 0;
    for (int v : values) {
        s.m_aiValue[i++] = v;
    }
    s.m_strText = L"text";
    return s;
}

using CarBitTest =
    TavrelTest::TextEventFixture<CAbstSvcBaseCarBit, CClientSvcCarBit, CLogicBaseCarBit, CRecordingCarBit, CarBitEvents>;

// The wrong ids come before the right one, so the table also shows that a refused answer leaves
// the request pending: after typeId + 100 and statusId are refused for the type, typeId still
// raises event 0.
TEST_F(CarBitTest, StartUpAsksForTheConnectInfoAndOnlyItsOwnAnswersCount)
{
    // The start-up requests wait on the queue; until it has run there are no callers to read the
    // two ids from.
    pump();
    ASSERT_EQ(m_service.log.calls, (std::vector<std::string>{"getConnectType()", "getConnectStatus()"}));
    // The service is named each call by its request id, which the logic kept.
    unsigned int typeId = m_service.log.callers[0];
    unsigned int statusId = m_service.log.callers[1];
    sent();
    struct tagCase {
        const char* name;
        unsigned int id;
        unsigned int requestId;
        std::vector<std::string> events;
    };
    const tagCase cases[] = {
        {"type, stale id", 0, typeId + 100, {}},
        {"type, the status call's id", 0, statusId, {}},
        {"type, its own id", 0, typeId, {"0"}},
        {"status, stale id", 2, typeId, {}},
        {"status, its own id", 2, statusId, {"10", "1"}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.id == 0) {
            CData_Rsp_CarBit_connectType* r = new CData_Rsp_CarBit_connectType();
            r->m_eType = ECarBitConnectType(3);
            m_pProxy->dispatchMethodResponse(0, c.requestId, r);
        } else {
            CData_Rsp_CarBit_connectStatus* r = new CData_Rsp_CarBit_connectStatus();
            r->m_status = status(0x100, 1);
            m_pProxy->dispatchMethodResponse(2, c.requestId, r);
        }
        EXPECT_EQ(events(), c.events);
    }
    EXPECT_EQ(m_pLogic->getConnectType(), ECarBitConnectType(3));
    // The signal needs no id.
    CData_Rsp_CarBit_connectType* changed = new CData_Rsp_CarBit_connectType();
    changed->m_eType = ECarBitConnectType(4);
    signal(1000, changed);
    EXPECT_EQ(events(), std::vector<std::string>{"0"});
}

// A changed value n under the mask raises event n + 2, a changed status raises 10, and a single 1
// closes the update. With mask 0x5 and values 7, 8, 9, values 0 and 2 raise 2 and 4, while the 8
// stays silent. If nothing under the mask has changed, event 1 is not raised either.
TEST_F(CarBitTest, AConnectStatusRaisesPerChangedValueThenItsStatusThenOne)
{
    struct tagCase {
        const char* name;
        CData_CarBitConnectStatus record;
        std::vector<std::string> events;
        std::vector<std::string> sent;
    };
    const tagCase cases[] = {
        {"values 0 and 2", status(0x5, 0, {7, 8, 9}), {"2", "4", "1"}, {}},
        {"the same again", status(0x5, 0, {7, 8, 9}), {}, {}},
        {"an unmasked change", status(0x0, 0, {1, 1, 1}), {}, {}},
        {"connected asks for the display info", status(0x100, 2), {"10", "1"},
         {"getDisplayedToUserStatus()", "getFloatingWindowStatus()", "getAudioSourceType()",
          "getRemoteScreenActiveStatus()", "getCarBitAppStatus()"}},
        {"status repeated", status(0x100, 2), {}, {}},
        {"status masked out", status(0x0, 3), {}, {}},
        {"other status", status(0x102, 6, {0, 5}), {"3", "10", "1"}, {}},
    };
    // Drops the start-up requests, which would otherwise count against the first case.
    sent();
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLogic->updateCarBitConnectStatus(c.record);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(sent(), c.sent);
    }
    EXPECT_EQ(m_pLogic->getConnectStatus().m_iConnectStatus, 6);
    EXPECT_EQ(m_pLogic->getConnectStatus().m_aiValue[1], 5);
    EXPECT_EQ(m_pLogic->getConnectStatus().m_strText, L"text");
}

// The countdown starts inside the status update, ahead of 10 and 1, and falls by one a second: 5
// at the drop, 4 to 1 over four seconds, 0 at the fifth.
TEST_F(CarBitTest, ADroppedLinkCountsItsRetriesDownAndThenClearsTheDisplayInfo)
{
    // Nonzero values make the clearing visible: the displayed status falls from 1 to 0 while the
    // remote screen status stays 1.
    m_pLogic->updateCarBitDisplayedToUserStatus(1);
    m_pLogic->updateCarBitAudioSourceType(2);
    m_pLogic->updateCarBitRemoteScreenActiveStatus(1);
    m_pLogic->setNeedDisconnectRetryTiming(true, 5);
    events();
    m_pLogic->updateCarBitConnectStatus(status(0x100, 4));
    EXPECT_EQ(events(), (std::vector<std::string>{"11:5", "10", "1"}));
    EXPECT_TRUE(m_pLogic->isDisconnectRetrying());
    queue()->advance(4 * 1000);
    EXPECT_EQ(events(), (std::vector<std::string>{"11:4", "11:3", "11:2", "11:1"}));
    queue()->advance(1000);
    // The last tick, then completion: the display info cleared (remote screen kept), then 0.
    EXPECT_EQ(events(), (std::vector<std::string>{"11:0", "12", "15", "11:0"}));
    EXPECT_FALSE(m_pLogic->isDisconnectRetrying());
    EXPECT_EQ(m_pLogic->getDisplayedToUserStatus(), 0);
    EXPECT_EQ(m_pLogic->getRemoteScreenActiveStatus(), 1);
}

// Status 4 starts a countdown if one was asked for with at least one attempt. Asked for with a
// count of 0, it raises event 11 once with 0 and leaves nothing running.
TEST_F(CarBitTest, TheRetryNeedsToBeAskedForAndStopsWhenTheLinkComesBack)
{
    struct tagCase {
        const char* name;
        bool need;
        unsigned int count;
        std::vector<std::string> events;
        bool running;
    };
    const tagCase cases[] = {
        {"not needed", false, 5, {"10", "1"}, false},
        {"needed, no attempts", true, 0, {"11:0", "10", "1"}, false},
        {"needed", true, 3, {"11:3", "10", "1"}, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to status 0 makes the 4 below a change again; a repeated status would raise
        // nothing.
        m_pLogic->updateCarBitConnectStatus(status(0x100, 0));
        m_pLogic->setNeedDisconnectRetryTiming(c.need, c.count);
        events();
        m_pLogic->updateCarBitConnectStatus(status(0x100, 4));
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(m_pLogic->isDisconnectRetrying(), c.running);
    }
    // The link back (status 2) stops the countdown without an event 11.
    queue()->advance(1000);
    // The last case left its countdown of 3 running; this drops the tick that took it to 2.
    events();
    m_pLogic->updateCarBitConnectStatus(status(0x100, 2));
    EXPECT_EQ(events(), (std::vector<std::string>{"10", "1"}));
    EXPECT_FALSE(m_pLogic->isDisconnectRetrying());
    EXPECT_EQ(m_pLogic->getRemainingRetries(), 0u);
    // Five seconds outlast the 2 retries that were left, so silence here means the timer is gone
    // and not just the count.
    queue()->advance(5000);
    EXPECT_TRUE(events().empty());
}

// An application not reported before counts as status 0, so application 4 with 0 is no change. The
// response raises 17 for 5 and 6; the signal then repeats 5 with 2, which is silent, and moves 6
// from 1 to 3, which gives the third event.
TEST_F(CarBitTest, ApplicationStatusesRaiseOncePerChangedApplication)
{
    CData_Rsp_CarBit_appStatus* list = new CData_Rsp_CarBit_appStatus();
    list->m_aryApp.addItem(new CData_CarBitAppStatus(ECarBitAppType(4), ECarBitAppStatus(0))); // unknown, 0: nothing
    list->m_aryApp.addItem(new CData_CarBitAppStatus(ECarBitAppType(5), ECarBitAppStatus(2)));
    list->m_aryApp.addItem(new CData_CarBitAppStatus(ECarBitAppType(6), ECarBitAppStatus(1)));
    m_pProxy->dispatchMethodResponse(13, 999, list); // no id check
    CData_Rsp_CarBit_appStatus* again = new CData_Rsp_CarBit_appStatus();
    again->m_aryApp.addItem(new CData_CarBitAppStatus(ECarBitAppType(5), ECarBitAppStatus(2)));
    again->m_aryApp.addItem(new CData_CarBitAppStatus(ECarBitAppType(6), ECarBitAppStatus(3)));
    signal(1007, again);
    EXPECT_EQ(events(), (std::vector<std::string>{"17:5", "17:6", "17:6"}));
    EXPECT_EQ(m_pLogic->getCarBitAppStatus(ECarBitAppType(6)), ECarBitAppStatus(3));
    EXPECT_EQ(m_pLogic->getCarBitAppStatus(ECarBitAppType(4)), ECarBitAppStatus(0));
    // A lost link (status 3) forgets them without events.
    m_pLogic->updateCarBitConnectStatus(status(0x100, 3));
    EXPECT_EQ(events(), (std::vector<std::string>{"10", "1"}));
    EXPECT_EQ(m_pLogic->getCarBitAppStatus(ECarBitAppType(5)), ECarBitAppStatus(0));
}

TEST_F(CarBitTest, OperationsForwardTheirArguments)
{
    // Without this the start-up requests would stand ahead of the six operations in the list.
    sent();
    m_pLogic->setConnectType(ECarBitConnectType(2));
    m_pLogic->sendKeyEvent(3, 4);
    m_pLogic->sendTouchEvent(10, 20, ECarBitTouchType(1));
    m_pLogic->startCarBitApp(ECarBitAppType(7));
    m_pLogic->setNightMode(true);
    m_pLogic->notifyAllCarBitScreenQuit();
    EXPECT_EQ(sent(), (std::vector<std::string>{"setConnectType(2)", "sendKeyEvent(3,4)", "sendTouchEvent(10,20,1)",
                                                "startCarBitApp(7)", "setNightMode(true)",
                                                "notifyAllCarBitScreenQuit()"}));
    // Event 13 takes nothing from the record, so a bare CBaseData will do.
    signal(1003, new CBaseData());
    EXPECT_EQ(events(), std::vector<std::string>{"13"});
}

} // namespace
