// The telematics box: its proxy's ids and packing, and its logic's status flags, the requests a
// connected unit triggers, and the change-only events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/features/telematics/TelematicsFixture.h"

namespace {

using namespace Tavrel;

// Adds one listener on the box logic and two drains to the fixture. Each drain pumps first, then
// copies its log and clears it, so an assertion sees only what happened since the previous drain
// of the same log. The logs are separate: events that arrive during boxSent() stay in m_boxEvents
// until boxEvents() collects them.
class TBoxTest : public TavrelTest::TelematicsFixture {
protected:
    void SetUp() override
    {
        TelematicsFixture::SetUp();
        m_pBoxLogic->addEventListener(&m_boxEvents);
        // Calls logged while the fixture starts up are dropped here, so the first boxSent() of a
        // test holds only what the test caused.
        m_box.log.calls.clear();
    }
    void TearDown() override
    {
        // The listener is a member of this test, so it leaves the logic before the fixture's own
        // tear-down, mirroring the order in SetUp().
        m_pBoxLogic->removeEventListener(&m_boxEvents);
        TelematicsFixture::TearDown();
    }
    std::vector<std::string> boxSent()
    {
        pump();
        std::vector<std::string> out = m_box.log.calls;
        m_box.log.calls.clear();
        return out;
    }
    std::vector<unsigned int> boxEvents()
    {
        pump();
        std::vector<unsigned int> out = m_boxEvents.ids;
        m_boxEvents.clear();
        return out;
    }
    // Serves both the answer to id 0 and signal 1000, because both record types have an
    // m_bConnected field. The heap record is handed to the dispatch and the tests do not delete it
    // afterwards.
    template <class R>
    static R* connected(bool value)
    {
        R* record = new R();
        record->m_bConnected = value;
        return record;
    }
    TavrelTest::EventLog m_boxEvents;
};

TEST_F(TBoxTest, EachIdReachesItsMethodAndEachClientCallComesBackToIt)
{
    struct tagCase {
        unsigned int id;
        Object* record;
        const char* call;
    };
    const tagCase cases[] = {
        {3, new Metatype<bool>(true), "setTBoxEnableStatus(true)"},
        {4, NULL, "getTBoxEnableStatus()"},
        {0, NULL, "getTBoxConnectStatus()"},
        {5, NULL, "getTBoxLoginStatus()"},
        {6, NULL, "getTBoxConfigStatus()"},
        {1, NULL, "getTBoxVersionInfo()"},
        {2, NULL, "getSIMStatus()"},
        {7, NULL, "getTrafficDataSummary()"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.call);
        // onDispatchServiceMethod leaves the record with its caller, so the test deletes it
        // afterwards; for ids without an argument that is a delete of NULL, which does nothing.
        EXPECT_TRUE(m_pBoxProxy->onDispatchServiceMethod(c.id, 9, c.record));
        delete c.record;
        EXPECT_EQ(boxSent(), std::vector<std::string>{c.call});
        // boxSent() has emptied calls but not callers, so back() still gives the caller of the
        // latest call, the 9 passed above.
        EXPECT_EQ(m_box.log.callers.back(), 9u);
    }
    // An unrouted id goes to the base and reaches nothing.
    EXPECT_FALSE(m_pBoxProxy->onDispatchServiceMethod(8, 9, NULL));
    EXPECT_TRUE(boxSent().empty());

    // The enable flag the client asks for reaches the service (not a bare id 3).
    EXPECT_NE(m_pBoxClient->setTBoxEnableStatus(false, 0), 0u);
    m_pBoxClient->getTBoxConfigStatus(0);
    EXPECT_EQ(boxSent(), (std::vector<std::string>{"setTBoxEnableStatus(false)", "getTBoxConfigStatus()"}));
}

TEST_F(TBoxTest, AConnectedUnitIsAskedForSIMAndVersionEveryTimeButRaisesOnlyOnAChange)
{
    struct tagCase {
        const char* name;
        std::vector<bool> reports; // alternating answer 0 and signal 1000
        std::vector<unsigned int> events;
        size_t requests; // SIM + version pairs
    };
    // In the last row the answer true changes the flag, raises 0 and sends one pair of requests;
    // the signal false changes it back, raises 0 again and sends nothing. In the second row the
    // repeated true raises nothing but sends a second pair.
    const tagCase cases[] = {
        {"connected", {true}, {0}, 1},
        {"connected twice", {true, true}, {0}, 2},
        {"disconnected first", {false}, {}, 0},
        {"connected, then lost", {true, false}, {0, 0}, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicBaseTBox* logic = m_pBoxLogic;
        // Each case starts with the answer, so a second report tests signal 1000 against the flag
        // that response 0 has just stored.
        bool useSignal = false;
        for (bool value : c.reports) {
            if (useSignal) {
                boxSignal(1000, connected<CData_Sig_TBoxConnectStatus>(value));
            } else {
                m_pBoxProxy->dispatchMethodResponse(0, 0, connected<CData_Rsp_getTBoxConnectStatus>(value));
            }
            useSignal = !useSignal;
        }
        EXPECT_EQ(boxEvents(), c.events);
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.requests; ++i) {
            expected.push_back("getSIMStatus()");
            expected.push_back("getTBoxVersionInfo()");
        }
        EXPECT_EQ(boxSent(), expected);
        EXPECT_EQ(logic->isConnected(), c.reports.back());
        // Back to disconnected for the next case.
        boxSignal(1000, connected<CData_Sig_TBoxConnectStatus>(false));
        // The reset raises event 0 when the case ended connected, so both logs are drained or the
        // next case would count it.
        boxEvents();
        boxSent();
    }
}

TEST_F(TBoxTest, FlagsAndStrengthRaiseOnlyOnAChangeTheRecordsEveryTime)
{
    struct tagCase {
        const char* name;
        // A factory, because each signal gives its record away and the second one needs a new,
        // equal record.
        std::function<Object*()> make;
        unsigned int id;
        std::vector<unsigned int> twice; // events after the same record twice
    };
    // The rows share one logic. Strength 0 raises nothing because it equals the stored value, so
    // it has to stand before the row with 4; there the first record changes 0 to 4 and raises 5,
    // and the second finds 4 already stored.
    const tagCase cases[] = {
        {"enabled", [] { auto* r = new CData_Sig_TBoxEnableStatus(); r->m_bEnabled = true; return r; }, 1004, {0}},
        {"logged in", [] { auto* r = new CData_Sig_TBoxLoginStatus(); r->m_bLoggedIn = true; return r; }, 1005, {0}},
        {"configured", [] { auto* r = new CData_Sig_TBoxConfigStatus(); r->m_bConfigured = true; return r; }, 1006, {0}},
        {"strength 0 as stored", [] { return new CData_Sig_TBoxSignalStrength(); }, 1003, {}},
        {"strength", [] { auto* r = new CData_Sig_TBoxSignalStrength(); r->m_iStrength = 4; return r; }, 1003, {5}},
        {"base station", [] { return new CData_Sig_TBoxBaseStationInfo(); }, 1001, {3, 3}},
        {"traffic status", [] { return new CData_Sig_TBoxTrafficStatus(); }, 1002, {4, 4}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxSignal(c.id, c.make());
        boxSignal(c.id, c.make());
        EXPECT_EQ(boxEvents(), c.twice);
    }
    EXPECT_TRUE(m_pBoxLogic->isEnabled());
    EXPECT_TRUE(m_pBoxLogic->isLoggedIn());
    EXPECT_TRUE(m_pBoxLogic->isConfigured());
    EXPECT_EQ(m_pBoxLogic->getSignalStrength(), 4);
}

TEST_F(TBoxTest, AnswersAreCopiedIntoTheLogic)
{
    CData_Rsp_getTBoxVersionInfo* version = new CData_Rsp_getTBoxVersionInfo();
    version->m_info.m_strMPUVersion = L"m";
    version->m_info.m_strSerialNumber = L"s";
    m_pBoxProxy->dispatchMethodResponse(1, 0, version);
    CData_Rsp_getSIMStatus* sim = new CData_Rsp_getSIMStatus();
    sim->m_status.m_uiSIMStatus = 3;
    sim->m_status.m_strSIMNumber = L"n";
    m_pBoxProxy->dispatchMethodResponse(2, 0, sim);
    CData_Sig_TBoxBaseStationInfo* station = new CData_Sig_TBoxBaseStationInfo();
    station->m_info.m_iValue5 = 8;
    station->m_info.m_strText3 = L"t";
    boxSignal(1001, station);
    // One drain covers all three dispatches, so the ids also show the order in which they were
    // handled.
    EXPECT_EQ(boxEvents(), (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(m_pBoxLogic->getVersionInfo().m_strMPUVersion, L"m");
    EXPECT_EQ(m_pBoxLogic->getVersionInfo().m_strSerialNumber, L"s");
    EXPECT_EQ(m_pBoxLogic->getSIMStatus().m_uiSIMStatus, 3u);
    EXPECT_EQ(m_pBoxLogic->getSIMStatus().m_strSIMNumber, L"n");
    EXPECT_EQ(m_pBoxLogic->getBaseStationInfo().m_iValue5, 8);
    EXPECT_EQ(m_pBoxLogic->getBaseStationInfo().m_strText3, L"t");
}

TEST_F(TBoxTest, TheTrafficSummaryRequestIsSentAndItsAnswerRaisesSix)
{
    EXPECT_NE(m_pBoxLogic->requestTrafficSummary(), 0u);
    EXPECT_EQ(boxSent(), std::vector<std::string>{"getTrafficDataSummary()"});
    CData_Rsp_getTrafficDataSummary* summary = new CData_Rsp_getTrafficDataSummary();
    summary->m_summary.m_uiCounter1 = 2;
    summary->m_summary.m_uiCounter2 = 3;
    m_pBoxProxy->dispatchMethodResponse(7, 0, summary);
    EXPECT_EQ(boxEvents(), std::vector<unsigned int>{6});
    EXPECT_EQ(m_pBoxLogic->getTrafficSummary().m_uiCounter1, 2u);
    EXPECT_EQ(m_pBoxLogic->getTrafficSummary().m_uiCounter2, 3u);
}

TEST_F(TBoxTest, StartUpAsksForTheFourStatusesOnlyWhenTheServiceIsAvailable)
{
    // Unavailable at initialize (the fixture's logic): nothing was asked; availability then asks
    // only for the connect status.
    m_pBoxProxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    // This drain also separates the two signals: the false one is handled before the true one is
    // dispatched, so the request that follows can only come from availability.
    EXPECT_TRUE(boxSent().empty());
    m_pBoxProxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    EXPECT_EQ(boxSent(), std::vector<std::string>{"getTBoxConnectStatus()"});

    // Available at initialize.
    m_pBoxLogic->unInitialize();
    ASSERT_TRUE(m_pBoxLogic->initialize());
    // The service still counts as available from the signal above, so initialize() itself sends
    // all four requests, connect status first.
    EXPECT_EQ(boxSent(), (std::vector<std::string>{"getTBoxConnectStatus()", "getTBoxEnableStatus()",
                                                   "getTBoxLoginStatus()", "getTBoxConfigStatus()"}));
}

} // namespace
