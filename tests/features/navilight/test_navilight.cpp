// The light navigation feature: the launched flag that gates its requests, the current area it
// keeps, its events, and its proxy's window copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/navilight/CLogicBaseNaviLight.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Tests the navigation logic and its proxy against a service that writes down each call as text.
// Requests made on the logic are queued and reach the recorder when calls() pumps; in the other
// direction, deliver() hands a signal to the logic and returns the event ids it raised. The
// launched flag links the steps: launchNavi sets it, signal 1001 clears it, and most requests are
// dropped while it is clear. The order of steps inside a test therefore matters.
TAVREL_CLIENT_SERVICE(NaviLight)
}

namespace {

using namespace Tavrel;

class CRecordingNaviLight : public ISvcBaseNaviLight {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int requestCurrentArea(unsigned int c) override { return add("requestCurrentArea", c); }
    unsigned int launchNavi(unsigned int c) override { return add("launchNavi", c); }
    unsigned int wakeupNavi(unsigned int c) override { return add("wakeupNavi", c); }
    unsigned int setDestionation(const String& d, unsigned int c) override { return add("setDestionation " + d.toUTF8(), c); }
    // The fields are turned into text during the call, because the queued window record is freed
    // after dispatch.
    unsigned int setNaviWindow(CData_NaviWindow* w, unsigned int c) override
    {
        return add(w == NULL ? std::string("setNaviWindow NULL")
                             : "setNaviWindow " + std::to_string(w->m_iX) + "," + std::to_string(w->m_iY) + "," +
                                   std::to_string(w->m_uiWidth) + "x" + std::to_string(w->m_uiHeight),
                   c);
    }
    unsigned int requestNaviStopRender(unsigned int c) override { return add("requestNaviStopRender", c); }
    unsigned int add(const std::string& call, unsigned int caller)
    {
        calls.push_back(call);
        // The caller's number is simply handed back, so a caller of 0 yields 0 here.
        return caller;
    }
    std::vector<std::string> calls;
};

class NaviLightTest : public TavrelTest::FeatureFixture<CAbstSvcBaseNaviLight, CClientSvcNaviLight, CLogicBaseNaviLight,
                                                          CRecordingNaviLight> {
protected:
    // Pumps first so that queued requests arrive, then empties the record, so each check sees only
    // what was sent since the previous one.
    std::vector<std::string> calls()
    {
        pump();
        std::vector<std::string> out = m_service.calls;
        m_service.calls.clear();
        return out;
    }
};

TEST_F(NaviLightTest, RequestsOtherThanLaunchGoOutOnlyWhileLaunched)
{
    CLogicBaseNaviLight* logic = m_pLogic;
    struct tagCase {
        const char* name;
        std::function<void()> request;
        const char* sent;
    };
    // Launching is left out because it sets the flag, and the area request because the flag does
    // not hold it back.
    const tagCase cases[] = {
        {"wake up", [logic] { logic->wakeupNavi(); }, "wakeupNavi"},
        {"destination", [logic] { logic->setDestionation(L"Harbour Street 4"); }, "setDestionation Harbour Street 4"},
        {"window", [logic] { logic->setNaviWindow(-10, 20, 640, 480); }, "setNaviWindow -10,20,640x480"},
        {"stop render", [logic] { logic->requestNaviStopRender(); }, "requestNaviStopRender"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        // Dropped requests are not saved up: the check after the launch finds launchNavi alone.
        EXPECT_EQ(calls(), std::vector<std::string>{});
    }
    logic->launchNavi();
    // The second call comes before anything is pumped, so the flag must be set by the request
    // itself, not by an answer.
    logic->launchNavi(); // once per launch
    EXPECT_EQ(calls(), std::vector<std::string>{"launchNavi"});
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(calls(), std::vector<std::string>{c.sent});
    }
    // The exit signal ends the launch: requests are dropped, a new launch goes out again.
    deliver(1001, NULL);
    EXPECT_FALSE(logic->isLaunched());
    logic->wakeupNavi();
    logic->launchNavi();
    // Only the launch arrives; the wake-up before it fell into the time without a launch.
    EXPECT_EQ(calls(), std::vector<std::string>{"launchNavi"});
    // The area request is always sent.
    logic->requestCurrentArea();
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCurrentArea"});
}

TEST_F(NaviLightTest, TheCurrentAreaIsStoredInOrderAndFullScreenRaisesOnlyWhileLaunched)
{
    // Three different texts, so that swapped fields would show up.
    EXPECT_EQ(deliver(1000, new CData_Sig_NaviLight_currentArea(L"Europe", L"Lower Saxony", L"Hanover")),
              std::vector<unsigned int>{1});
    String a1, a2, a3;
    m_pLogic->getCurrentArea(a1, a2, a3);
    EXPECT_EQ(a1, L"Europe");
    EXPECT_EQ(a2, L"Lower Saxony");
    EXPECT_EQ(a3, L"Hanover");
    EXPECT_TRUE(deliver(1000, NULL).empty()); // a null area is ignored
    m_pLogic->getCurrentArea(a1, a2, a3);
    EXPECT_EQ(a3, L"Hanover");

    // The same signal is delivered before and after the launch, so only the flag can explain the
    // different result.
    EXPECT_TRUE(deliver(1002, NULL).empty());
    m_pLogic->launchNavi();
    EXPECT_EQ(deliver(1002, NULL), std::vector<unsigned int>{2});
    // Drops the events of the deliveries above, so that the list below holds just the two direct
    // calls.
    m_events.clear();
    m_pLogic->onSigNaviRenderFinished(NULL);
    m_pLogic->onSigNaviBackToHMI(NULL);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{3, 4}));
}

TEST_F(NaviLightTest, AvailabilityAndAnAvailableStartAskForTheCurrentArea)
{
    EXPECT_EQ(calls(), std::vector<std::string>{});
    // A report that the service is unavailable must stay silent; only the true one below asks for
    // the area.
    deliver(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    EXPECT_EQ(calls(), std::vector<std::string>{});
    deliver(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCurrentArea"});
    // The service is still known to be available, so starting again asks for the area without a
    // new signal.
    m_pLogic->unInitialize();
    ASSERT_TRUE(m_pLogic->initialize());
    EXPECT_EQ(calls(), std::vector<std::string>{"requestCurrentArea"});
}

TEST_F(NaviLightTest, TheProxyCopiesTheWindowAndANullWindowSendsNothing)
{
    // Taken before the call, so the checks compare with a starting count instead of assuming zero.
    long windows = Memory::getLiveCount("CData_NaviWindow");
    CData_NaviWindow window(1, 2, 3, 4);
    // The result is non-zero although the caller is 0, so it cannot be the recorder's return
    // value. It tells that the call was queued.
    EXPECT_NE(m_pProxy->imp_setNaviWindow(&window, 0), 0u);
    EXPECT_EQ(Memory::getLiveCount("CData_NaviWindow"), windows + 1); // the copy, queued
    window.m_iX = 99;                                                 // the caller's record may change at once
    // Shows 1 and not 99: the copy was made when the call was queued, not when it was dispatched.
    EXPECT_EQ(calls(), std::vector<std::string>{"setNaviWindow 1,2,3x4"});
    EXPECT_EQ(Memory::getLiveCount("CData_NaviWindow"), windows); // freed after dispatch
    // A null window gives 0 and queues nothing, so the destination is the only call found below.
    EXPECT_EQ(m_pProxy->imp_setNaviWindow(NULL, 0), 0u);
    EXPECT_NE(m_pProxy->imp_setDestionation(L"x", 0), 0u);
    EXPECT_EQ(calls(), std::vector<std::string>{"setDestionation x"});
}

} // namespace
