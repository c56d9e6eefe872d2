// The DAB radio: its proxy's ids, the commands guarded by the play status, seeking, and the
// station list and current station that follow the service's signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/tuner/dab/CLogicBaseDAB.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(DAB)
}

namespace {

using namespace Tavrel;
using L = CLogicBaseDAB;
using Calls = std::vector<std::string>;
using Ids = std::vector<unsigned int>;

class CRecordingDAB : public ISvcBaseDAB {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int start(unsigned int c) override { return add("start", c); }
    unsigned int stop(unsigned int c) override { return add("stop", c); }
    unsigned int pause(unsigned int c) override { return add("pause", c); }
    unsigned int resume(unsigned int c) override { return add("resume", c); }
    unsigned int getDABStationList(unsigned int c) override { return add("getDABStationList", c); }
    unsigned int playDABStation(unsigned int s, unsigned int c) override
    {
        return add("playDABStation(" + std::to_string(s) + ")", c);
    }
    unsigned int getDABStationEPG(unsigned int s, unsigned int c) override
    {
        return add("getDABStationEPG(" + std::to_string(s) + ")", c);
    }
    unsigned int seekUp(unsigned int c) override { return add("seekUp", c); }
    unsigned int seekDown(unsigned int c) override { return add("seekDown", c); }
    unsigned int add(const std::string& call, unsigned int)
    {
        calls.push_back(call);
        return 0;
    }
    Calls take()
    {
        // Swapping with an empty list returns the calls and clears the log in one step, so each
        // check sees only what came after the previous take.
        Calls out;
        out.swap(calls);
        return out;
    }
    Calls calls;
};

// Adds two helpers to the shared fixture that send a signal and pump at once, so the logic has
// already handled it when they return.
class DABLogicTest : public TavrelTest::FeatureFixture<CAbstSvcBaseDAB, CClientSvcDAB, CLogicBaseDAB, CRecordingDAB> {
protected:
    void status(unsigned int value)
    {
        signal(1003, new CData_Sig_playStatusChanged(value));
        pump();
    }
    void list(std::vector<std::pair<const wchar_t*, unsigned int>> stations)
    {
        // The record goes to the queue with signal() and is not deleted here, as it must outlive
        // this call until the pump delivers it.
        CData_Sig_stationListUpdate* record = new CData_Sig_stationListUpdate();
        for (auto& s : stations) {
            record->m_aryStation.addItem(new CData_DABStation(s.first, s.second));
        }
        signal(1001, record);
        pump();
    }
};

// Checks both directions of the proxy: a method id handed in must reach the matching service call,
// and the imp_ calls must arrive there through the queue.
TEST_F(DABLogicTest, ProxyCarriesEveryMethodUnderItsId)
{
    struct Case {
        unsigned int id;
        Object* record;
        const char* reached;
    } cases[] = {
        {0, NULL, "start"},
        {1, NULL, "stop"},
        {2, NULL, "pause"},
        {3, NULL, "resume"},
        {5, NULL, "getDABStationList"},
        {6, new Metatype<unsigned int>(12), "playDABStation(12)"},
        {7, new Metatype<unsigned int>(12), "getDABStationEPG(12)"},
        {8, NULL, "seekUp"},
        {9, NULL, "seekDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        // This dispatches directly, without the queue, so the call is recorded before any pump.
        EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(c.id, 0, c.record));
        // Dispatching leaves the record with the caller, so the test frees it; for the rows with
        // NULL the delete does nothing.
        delete c.record;
        EXPECT_EQ(m_service.take(), Calls{c.reached});
    }
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(4, 0, NULL)); // id 4 is not used
    EXPECT_TRUE(m_service.take().empty());
    // The imp_ calls return a value other than 0 and only queue the request; the service sees it
    // after the pump.
    EXPECT_NE(m_pProxy->imp_playDABStation(12, 0), 0u);
    EXPECT_NE(m_pProxy->imp_getDABStationEPG(3, 0), 0u);
    pump();
    EXPECT_EQ(m_service.take(), (Calls{"playDABStation(12)", "getDABStationEPG(3)"}));
}

// All four commands are tried in each status, and only the fitting ones may reach the service.
// Since the status moves only on a signal, sending stop while playing does not hold back the pause
// after it, so both are recorded.
TEST_F(DABLogicTest, CommandsAreSentOnlyInThePlayStatusTheyFit)
{
    struct Case {
        unsigned int status;
        Calls sent; // for start, stop, pause, resume in turn
    } cases[] = {
        {L::PLAY_STOPPED, {"start"}},
        {L::PLAY_PLAYING, {"stop", "pause"}},
        {L::PLAY_PAUSED, {"stop", "resume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        status(c.status);
        m_pLogic->start();
        m_pLogic->stop();
        m_pLogic->pause();
        m_pLogic->resume();
        pump();
        EXPECT_EQ(m_service.take(), c.sent);
        EXPECT_EQ(m_pLogic->getPlayStatus(), c.status); // only the service's signal changes it
    }
    m_events.clear();
    // The loop ended with PLAY_PAUSED, so this signal repeats the current status.
    status(L::PLAY_PAUSED); // the same status: no event
    EXPECT_TRUE(m_events.ids.empty());
    status(L::PLAY_PLAYING);
    EXPECT_EQ(m_events.ids, Ids{L::EVENT_PLAY_STATUS_CHANGED});
}

// A seek sets its status at the call itself: the second seekUp comes before any pump and is
// already ignored. Changing direction needs no end signal, so three calls give two commands and
// two events.
TEST_F(DABLogicTest, SeeksRaiseTheirStatusAndTheEndSignalClearsIt)
{
    m_pLogic->seekUp();
    m_pLogic->seekUp(); // already seeking up: ignored
    m_pLogic->seekDown();
    pump();
    EXPECT_EQ(m_service.take(), (Calls{"seekUp", "seekDown"}));
    EXPECT_EQ(m_events.ids, (Ids{L::EVENT_SEEK_STATUS_CHANGED, L::EVENT_SEEK_STATUS_CHANGED}));
    EXPECT_EQ(m_pLogic->getSeekStatus(), unsigned(L::SEEK_DOWN));
    m_events.clear();
    // Signal 1004 ends a seek in either direction and carries no record.
    signal(1004, NULL);
    pump();
    EXPECT_EQ(m_events.ids, Ids{L::EVENT_SEEK_STATUS_CHANGED});
    EXPECT_EQ(m_pLogic->getSeekStatus(), unsigned(L::SEEK_NONE));
    signal(1004, NULL); // not seeking: nothing
    signal(1002, NULL); // not handled
    pump();
    EXPECT_EQ(m_events.ids.size(), 1u);
}

// Each list signal replaces the whole list and raises one event, even when the new list is empty.
// Lookups by an unknown frequency or an index past the end give nullptr.
TEST_F(DABLogicTest, ListAndCurrentStationFollowTheSignals)
{
    list({{L"Radio Classic", 174928}, {L"City Pop", 181936}});
    EXPECT_EQ(m_events.ids, Ids{L::EVENT_STATION_LIST_UPDATED});
    ASSERT_EQ(m_pLogic->getStationCount(), 2u);
    EXPECT_EQ(m_pLogic->getStationByIndex(1)->getDABStationInfo()->m_strName, String(L"City Pop"));
    EXPECT_EQ(m_pLogic->getStationByFrequency(174928), m_pLogic->getStationByIndex(0));
    EXPECT_EQ(m_pLogic->getStationByFrequency(1), nullptr);
    EXPECT_EQ(m_pLogic->getStationIndex(m_pLogic->getStationByIndex(1)), 1);
    // No current station has been signalled yet, so it has no place in the list.
    EXPECT_EQ(m_pLogic->getStationIndex(m_pLogic->getCurrentStation()), -1);
    EXPECT_EQ(m_pLogic->getStationByIndex(2), nullptr);

    m_events.clear();
    list({{L"News 24", 188928}}); // replaced, in order
    list({});                     // emptied, still an event
    EXPECT_EQ(m_events.ids, (Ids{L::EVENT_STATION_LIST_UPDATED, L::EVENT_STATION_LIST_UPDATED}));
    EXPECT_EQ(m_pLogic->getStationCount(), 0u);

    m_events.clear();
    signal(1000, new CData_Sig_currentStationUpdate(CData_DABStation(L"Jazz Lounge", 202928)));
    // The current station is compared by frequency alone: 202928 again counts as no change, so
    // there is no second event and the name stays "Jazz Lounge".
    signal(1000, new CData_Sig_currentStationUpdate(CData_DABStation(L"Renamed", 202928))); // same frequency
    pump();
    EXPECT_EQ(m_events.ids, Ids{L::EVENT_CURRENT_STATION_CHANGED});
    ASSERT_NE(m_pLogic->getCurrentStation(), nullptr);
    EXPECT_EQ(m_pLogic->getCurrentStation()->getDABStationInfo()->m_strName, String(L"Jazz Lounge"));
    EXPECT_EQ(m_pLogic->getCurrentStation()->getDABStationInfo()->m_uiFrequency, 202928u);
}

} // namespace
