// Driver assistance's logic and its camera, parking, radar and vehicle-status managers: the
// configuration, the order of the events across the managers, guide-line and camera states,
// radar distances, the parking assistant and the vehicle status.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/features/adas/ADASFixture.h"

namespace {

using namespace Tavrel;
using Events = std::vector<std::string>;

// Each test starts from the configuration that SetUp writes, so the ids and boundaries used below
// follow from it: radars 1 to 4 and around-view cameras 200 to 202.
class ADASManagerTest : public TavrelTest::ADASFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function leaves only that function. The macro makes SetUp
        // return too, so configure() doesn't run on a fixture whose base setup failed.
        ASSERT_NO_FATAL_FAILURE(ADASFixture::SetUp());
        // Changing these counts moves the edges the tests rely on: radar 5 and camera 203 are
        // meant to be the first ids past the end.
        configure("[ADAS_CONTROLLER]\nradar_count=4\ncamera_count=3\n");
    }
    // Builds the record of signal 1003 from plain numbers. The casts let a table pass values such
    // as type 5 or direction 3, for which no line is kept. The record is made with new and handed
    // straight to send(); the tests don't touch it afterwards.
    static CData_Sig_guidLineState* line(bool rvc, unsigned int state, unsigned int type, unsigned int direction)
    {
        return new CData_Sig_guidLineState(rvc, CData_GuideLine(static_cast<EGuidLineState>(state),
                                                                static_cast<EGuidLineType>(type),
                                                                static_cast<EADASDirection>(direction)));
    }
};

// Indexes count from 0, while radar ids count from 1 and around-view camera ids from 200, so index
// 2 is radar 3 but camera 202.
TEST_F(ADASManagerTest, ConfigurationSizesTheRadarsAndTheAroundViewCameras)
{
    CRadarManager& radars = logic().m_objRadarManager;
    ASSERT_EQ(radars.getRadarSize(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(radars.getRadarByIndex(i)->m_uiRadarID, i + 1);
        // -1 stands for a radar that has no distance yet; 0 is a real distance, as the boundary
        // test below shows.
        EXPECT_EQ(radars.getRadarByIndex(i)->m_iDistance, -1);
    }
    EXPECT_EQ(radars.getRadarByIndex(4), nullptr);
    CAVMManager& avm = logic().m_objAVMManager;
    ASSERT_EQ(avm.getCameraCount(), 3u);
    EXPECT_EQ(avm.getCameraByIndex(2)->m_uiCameraID, 202u);
    EXPECT_EQ(avm.getCameraByID(201), avm.getCameraByIndex(1));
    // Camera 300 is a member of the manager and not an entry of its list: it is found by id, but
    // getCameraCount() leaves it out.
    EXPECT_EQ(avm.getCameraByID(300), &avm.m_objAVMCamera);
    EXPECT_EQ(avm.getCameraByID(203), nullptr);
    EXPECT_EQ(logic().m_objRVCManager.m_objCamera.m_uiCameraID, 100u);
    EXPECT_EQ(logic().m_objRVCManager.m_objCamera.m_uiState, 1u);

    // A configuration without the section empties both lists instead of keeping the former counts.
    // The references taken above are used again, so this also relies on configure() keeping the
    // same logic object. Camera 300 survives because it isn't in the list.
    configure("[OTHER]\nx=1\n");
    EXPECT_EQ(radars.getRadarSize(), 0u);
    EXPECT_EQ(avm.getCameraCount(), 0u);
    EXPECT_EQ(avm.getCameraByID(300), &avm.m_objAVMCamera);
}

// One signal and the events it must raise. The record comes from a function, so each one is
// created only when its row is sent. An event is written as its number, with "=true" or "=false"
// added for an answer that carries a result.
struct OrderCase {
    const char* name;
    std::function<void(TavrelTest::ADASFixture&, CLogicBaseADAS&)> prepare;
    unsigned int id;
    std::function<Object*()> record;
    Events events;
};

// One proxy event reaches every manager that takes it, in the order they listen.
TEST_F(ADASManagerTest, EventsFollowTheManagersListeningOrder)
{
    // For the rows that need no change to the logic before their signal.
    auto none = [](TavrelTest::ADASFixture&, CLogicBaseADAS&) {};
    // The rows share one logic and build on each other, so their order matters. The first gives
    // the around view's first camera the id 100, which the rear camera already has, and sets state
    // 2 on both, hence two "4" events. The third row sends the same state again and must raise
    // nothing because both already hold it.
    const std::vector<OrderCase> cases = {
        {"a camera known to both camera managers",
         [](TavrelTest::ADASFixture&, CLogicBaseADAS& l) {
             ASSERT_NE(l.m_objAVMManager.getCameraByIndex(0), nullptr);
             l.m_objAVMManager.getCameraByIndex(0)->m_uiCameraID = 100;
         },
         1004, [] { return new CData_Sig_cameraState(100, 2); }, {"4", "4"}},
        {"a camera of the around view only", none, 1004, [] { return new CData_Sig_cameraState(202, 1); }, {"4"}},
        {"the same camera state again", none, 1004, [] { return new CData_Sig_cameraState(100, 2); }, {}},
        {"every browser takes the enter answer", none, 28, [] { return new CData_Rsp_DVRCommandResult(true); },
         {"19=true", "19=true", "19=true"}},
        {"every browser takes a delete answer", none, 31, [] { return new CData_Rsp_DVRCommandResult(false); },
         {"20=false", "20=false", "20=false"}},
        {"every browser takes a move answer", none, 32, [] { return new CData_Rsp_DVRCommandResult(true); },
         {"21=true", "21=true", "21=true"}},
        {"a both-kinds guide line for the around view", none, 1003, [] { return line(false, 1, 3, 2); }, {"3", "3"}},
        {"the reverse gear, every time", none, 1000, [] { return new CData_Sig_reverseGear(false); }, {"0"}},
        {"the around view entered, without a record", none, 1009, []() -> Object* { return NULL; }, {"9"}},
        {"the around view left, without a record", none, 1008, []() -> Object* { return NULL; }, {}},
        {"the rear view left", none, 1006, [] { return new CData_Sig_reverseGear(false); }, {"6"}},
        {"SVC and MOD", none, 1011, []() -> Object* { return NULL; }, {"11"}},
        {"parking assistant entered", none, 1030, []() -> Object* { return NULL; }, {"37"}},
        {"a response nobody reads", none, 0, [] { return new CData_Rsp_enterRVC(true); }, {}},
        {"signal 1020 raises nothing", none, 1020, [] { return new CData_Sig_ADASDeviceType(1); }, {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this, logic());
        // Reading the events also empties the list, so whatever prepare() raised isn't counted for
        // the row.
        events();
        send(c.id, c.record());
        EXPECT_EQ(events(), c.events);
    }
    // Another sender is not heard.
    CAbstSvcBaseADAS* proxy = m_pProxy;
    // The handlers are called directly so that the test can choose the sender: the logic here, and
    // none at all in the next call. The cast there reaches the radar manager's handler through the
    // listener interface.
    logic().m_objCarStatusManager.onDispatchEvent(&logic(), 1000, NULL);
    static_cast<IEventListener&>(logic().m_objRadarManager).onDispatchEvent(NULL, 1001, NULL);
    EXPECT_EQ(events(), Events{});
    // The fixture's proxy is the shared instance, and the calls above haven't replaced it.
    EXPECT_EQ(proxy, CAbstSvcBaseADAS::getInstance());
}

// Enter and exit signals raise their events whatever they carry, except that the rear-view and
// around-view managers' exit handlers drop a signal without a record.
TEST_F(ADASManagerTest, EnterAndExitSignalsWithAndWithoutARecord)
{
    // Each signal is sent twice, so a row needs two expectations. For 1006 they are "6" and then
    // nothing; for 1010 they are "10" both times.
    struct tagCase {
        const char* name;
        unsigned int id;
        Events withRecord, withoutRecord;
    };
    const tagCase cases[] = {
        {"rear view left", 1006, {"6"}, {}},  {"rear view entered", 1007, {"7"}, {"7"}},
        {"around view left", 1008, {"8"}, {}}, {"around view entered", 1009, {"9"}, {"9"}},
        {"SVC left", 1010, {"10"}, {"10"}},   {"SVC entered", 1011, {"11"}, {"11"}},
        {"MOD left", 1012, {"12"}, {"12"}},   {"MOD entered", 1013, {"13"}, {"13"}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        events();
        // A bare CBaseData is enough, since the test is about a record being present and not about
        // what it holds.
        send(c.id, new CBaseData());
        EXPECT_EQ(events(), c.withRecord);
        send(c.id, NULL);
        EXPECT_EQ(events(), c.withoutRecord);
    }
}

// Each row lists all six line states and not just the one it changes, so a signal that reaches a
// wrong line shows up as well.
struct GuideLineCase {
    const char* name;
    bool rvc;
    unsigned int state;
    unsigned int type;
    unsigned int direction;
    // Afterwards: rear view first and second line, around view (1,1), (2,1), (1,2), (2,2).
    std::vector<unsigned int> states;
    // How many "3" events the signal raises. In the around view each line that changes counts:
    // type 3 in direction 2 takes two lines from 0 to 1 and raises two.
    unsigned int events;
};

// Type 3 addresses both lines of a view. In the row that sets state 2 for both in direction 1,
// line (1,1) goes from 0 to 2 and line (2,1) from 1 to 2, so two events follow. The rear view has
// no directions, and its rows pass 0.
TEST_F(ADASManagerTest, GuideLineStates)
{
    // In order, each from the states the one before left.
    const std::vector<GuideLineCase> cases = {
        {"rear view type 1", true, 1, 1, 0, {1, 0, 0, 0, 0, 0}, 1},
        {"rear view type 1 again", true, 1, 1, 0, {1, 0, 0, 0, 0, 0}, 0},
        {"rear view type 2", true, 2, 2, 0, {1, 2, 0, 0, 0, 0}, 1},
        {"rear view both, one differs", true, 2, 3, 0, {2, 2, 0, 0, 0, 0}, 1},
        {"rear view both, the state both have", true, 2, 3, 0, {2, 2, 0, 0, 0, 0}, 0},
        {"rear view other type", true, 1, 5, 0, {2, 2, 0, 0, 0, 0}, 0},
        {"around view (2,1)", false, 1, 2, 1, {2, 2, 0, 1, 0, 0}, 1},
        {"around view both in direction 2", false, 1, 3, 2, {2, 2, 0, 1, 1, 1}, 2},
        {"around view both, one changes", false, 2, 3, 1, {2, 2, 2, 2, 1, 1}, 2},
        {"around view no such line", false, 1, 1, 3, {2, 2, 2, 2, 1, 1}, 0},
    };
    CRVCManager& rvc = logic().m_objRVCManager;
    CAVMManager& avm = logic().m_objAVMManager;
    for (const GuideLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both views share signal 1003. The record's first value decides which manager acts on it,
        // and the other view's states must stay as they were.
        send(1003, line(c.rvc, c.state, c.type, c.direction));
        std::vector<unsigned int> states = {
            rvc.getGuidLineState(GUIDLINE_TYPE_1), rvc.getGuidLineState(GUIDLINE_TYPE_2),
            avm.getGuidLineState(GUIDLINE_TYPE_1, ADAS_DIRECTION_1), avm.getGuidLineState(GUIDLINE_TYPE_2, ADAS_DIRECTION_1),
            avm.getGuidLineState(GUIDLINE_TYPE_1, ADAS_DIRECTION_2), avm.getGuidLineState(GUIDLINE_TYPE_2, ADAS_DIRECTION_2)};
        EXPECT_EQ(states, c.states);
        // This constructor makes a list of c.events copies of "3"; for 0 it is empty, which means
        // that no event is allowed.
        EXPECT_EQ(events(), Events(c.events, "3"));
    }
    // The rear view's lookup answers with the second line for a type it doesn't know, whereas the
    // around view's lookup answers GUIDLINE_STATE_NONE when no line matches.
    EXPECT_EQ(rvc.getGuidLineState(static_cast<EGuidLineType>(5)), rvc.m_eSecondLineState);
    EXPECT_EQ(avm.getGuidLineState(GUIDLINE_TYPE_BOTH, ADAS_DIRECTION_1), GUIDLINE_STATE_NONE);
    // Four entries, one for each pair of type and direction. The signal for direction 3 found no
    // line and added none. The next checks also fix the order, in which a type 2 line comes first
    // and a type 1 line last.
    ASSERT_EQ(avm.m_aryGuideLine.getCount(), 4u);
    EXPECT_EQ(avm.m_aryGuideLine.getItem(0)->m_eType, GUIDLINE_TYPE_2);
    EXPECT_EQ(avm.m_aryGuideLine.getItem(1)->m_eDirection, ADAS_DIRECTION_1);
    EXPECT_EQ(avm.m_aryGuideLine.getItem(3)->m_eType, GUIDLINE_TYPE_1);
    // Without a record there is no line to pick, so neither view raises an event.
    send(1003, NULL);
    EXPECT_EQ(events(), Events{});
}

TEST_F(ADASManagerTest, TheRearCamerasViewRectangleFollowsItsSizeSignal)
{
    // Returns a new record for signal 1005, which the caller passes on to send().
    auto size = [](unsigned int id, int x, int y, int w, int h) {
        CData_Sig_cameraSize* record = new CData_Sig_cameraSize();
        record->m_uiCameraID = id;
        record->m_iX = x;
        record->m_iY = y;
        record->m_iWidth = w;
        record->m_iHeight = h;
        return record;
    };
    // The event is raised only when the rectangle differs from the stored one: this first size
    // counts, and the identical one sent next does not.
    send(1005, size(100, 0, 0, 800, 480));
    EXPECT_EQ(events(), Events{"5"});
    send(1005, size(100, 0, 0, 800, 480));
    send(1005, size(200, 1, 1, 1, 1)); // the around view takes it and keeps its cameras
    EXPECT_EQ(events(), Events{});
    // One differing value is enough; here only the height goes from 480 to 481.
    send(1005, size(100, 0, 0, 800, 481));
    EXPECT_EQ(events(), Events{"5"});
    const CDataCamera& camera = logic().m_objRVCManager.m_objCamera;
    EXPECT_EQ(camera.m_iViewWidth, 800);
    EXPECT_EQ(camera.m_iViewHeight, 481);
    ASSERT_NE(logic().m_objAVMManager.getCameraByID(200), nullptr);
    // The signal for camera 200 carried a width of 1, and the stored width is still 0.
    EXPECT_EQ(logic().m_objAVMManager.getCameraByID(200)->m_iViewWidth, 0);
}

// The event flag tells whether the radar's stored distance should change; a repeated value or an
// id without a radar must stay silent.
struct RadarCase {
    const char* name;
    unsigned int radar;
    int distance;
    bool event;
};

// The rows run in order and each radar keeps its distance between them. Radar 2 starts at -1, so
// another -1 is no change, the following 0 is one, and the second 0 is not. Radar 4 goes from -1
// to 1, to INT_MAX and back to -1, with an event at each step.
TEST_F(ADASManagerTest, RadarDistancesAtTheBoundaries)
{
    const std::vector<RadarCase> cases = {
        {"radar 0 is not fitted", 0, 10, false},
        {"radar 5 is past the count", 5, 10, false},
        {"no distance yet, none again", 2, -1, false},
        {"the first distance", 2, 0, true},
        {"the same distance", 2, 0, false},
        {"the last radar", 4, 1, true},
        {"the largest distance", 4, INT_MAX, true},
        {"back to no distance", 4, -1, true},
        {"another radar's first", 1, 100, true},
    };
    for (const RadarCase& c : cases) {
        SCOPED_TRACE(c.name);
        send(1001, new CData_Sig_radarDistance(c.radar, c.distance));
        EXPECT_EQ(events(), c.event ? Events{"1"} : Events{});
        CDataRadar* radar = logic().m_objRadarManager.getRadarByID(c.radar);
        // Ids 0 and 5 give no radar, so there is no stored distance to compare for them.
        if (radar != NULL) {
            EXPECT_EQ(radar->m_iDistance, c.distance);
        }
    }
    ASSERT_NE(logic().m_objRadarManager.getRadarByID(2), nullptr);
    // The later rows changed radars 4 and 1 only, so radar 2 must still hold its 0.
    EXPECT_EQ(logic().m_objRadarManager.getRadarByID(2)->m_iDistance, 0);
    // States follow the same rule as distances. Three signals give one "2": the first changes
    // radar 3, the second repeats it, and radar 9 is past the four configured.
    send(1002, new CData_Sig_radarState(3, 1));
    send(1002, new CData_Sig_radarState(3, 1));
    send(1002, new CData_Sig_radarState(9, 1));
    EXPECT_EQ(events(), Events{"2"});
    ASSERT_NE(logic().m_objRadarManager.getRadarByID(3), nullptr);
    // The clone is a separate object that the test owns and has to delete.
    CDataRadar* copy = logic().m_objRadarManager.getRadarByID(3)->clone();
    EXPECT_EQ(copy->m_uiState, 1u);
    EXPECT_EQ(copy->m_uiRadarID, 3u);
    delete copy;
}

// Unlike the radars, the parking assistant doesn't compare with the stored value: gear 3 sent
// twice raises "29" twice. The events gathered over the whole test are compared at the end, so
// nothing in between may read them.
TEST_F(ADASManagerTest, TheParkingAssistantReportsEverySignal)
{
    CAPAManager& apa = logic().m_objAPAManager;
    apa.enter();
    // enter() sets the flag itself, without waiting for the service to run the call or for signal
    // 1030 to confirm it.
    EXPECT_TRUE(apa.m_bAPAActive); // before any answer
    apa.startVerticalParkIn();
    send(1022, new CData_Sig_gearChange(3));
    send(1022, new CData_Sig_gearChange(3));
    CData_Sig_parkingLotInfo* lot = new CData_Sig_parkingLotInfo();
    lot->m_objParkingLot.m_bFlag = true;
    lot->m_objParkingLot.m_uiValue = 12;
    send(1023, lot);
    send(1024, new CData_Sig_parkingState(4));
    CData_Sig_breakHappen* interrupted = new CData_Sig_breakHappen();
    interrupted->m_objBreakInfo.m_uiValue1 = 1;
    interrupted->m_objBreakInfo.m_uiValue2 = 2;
    interrupted->m_objBreakInfo.m_strText = L"door open";
    send(1025, interrupted);
    // Without a record the parking state signal is dropped: the list below holds a single "31",
    // and the state stays 4.
    send(1024, NULL);
    // Signals 1029 and 1030 need no record. The first clears the active flag and raises "36", the
    // second sets it and raises "37".
    send(1029, NULL);
    EXPECT_FALSE(apa.m_bAPAActive);
    send(1030, NULL);
    EXPECT_TRUE(apa.m_bAPAActive);
    // Like enter(), leave() changes the flag at once, before the service has run leaveAPA.
    apa.leave();
    EXPECT_FALSE(apa.m_bAPAActive);
    // Runs the service calls still waiting, so that leaveAPA is among the recorded methods.
    pump();
    // In sending order: 1022 twice gives "29" twice, then 1023 gives "30", 1024 "31", 1025 "32",
    // 1029 "36" and 1030 "37".
    EXPECT_EQ(events(), (Events{"29", "29", "30", "31", "32", "36", "37"}));
    EXPECT_EQ(apa.m_uiGear, 3u);
    EXPECT_TRUE(apa.m_objParkingLot.m_bFlag);
    EXPECT_EQ(apa.m_objParkingLot.m_uiValue, 12u);
    EXPECT_EQ(apa.m_uiParkingState, 4u);
    EXPECT_EQ(apa.m_objBreakInfo.m_strText, String(L"door open"));
    EXPECT_EQ(apa.m_objBreakInfo.m_uiValue2, 2u);
    EXPECT_EQ(m_service.methods(), (std::vector<std::string>{"enterAPA", "startVerticalParkIn", "leaveAPA"}));
}

// The field is read through a function, so that one table can cover different members; the reverse
// gear flag is turned into 1 or 0 for it.
struct StatusCase {
    unsigned int signal;
    std::function<Object*()> record;
    std::function<unsigned int(CCarStatusManager&)> field;
    unsigned int value;
    Events events;
};

// The status manager stores and reports without comparing, so the second reverse gear signal
// raises "0" again. Signal 1020 is the exception that stores its value silently. The last row
// sends 1028 without a record: the trailer mode stays 7 and nothing is raised.
TEST_F(ADASManagerTest, TheVehicleStatusStoresEverySignal)
{
    CCarStatusManager& status = logic().m_objCarStatusManager;
    EXPECT_FALSE(status.isReverseGear());
    const std::vector<StatusCase> cases = {
        {1000, [] { return new CData_Sig_reverseGear(true); }, [](CCarStatusManager& s) { return s.m_bReverseGear ? 1u : 0u; }, 1, {"0"}},
        {1000, [] { return new CData_Sig_reverseGear(true); }, [](CCarStatusManager& s) { return s.m_bReverseGear ? 1u : 0u; }, 1, {"0"}},
        {1014, [] { return new CData_Sig_speedExceed(2); }, [](CCarStatusManager& s) { return s.m_uiSpeedExceed; }, 2, {"14"}},
        {1020, [] { return new CData_Sig_ADASDeviceType(1); }, [](CCarStatusManager& s) { return s.m_uiDeviceType; }, 1, {}},
        {1026, [] { return new CData_Sig_trunkState(5); }, [](CCarStatusManager& s) { return s.m_uiTrunkState; }, 5, {"33"}},
        {1027, [] { return new CData_Sig_rearViewMirrorState(6); }, [](CCarStatusManager& s) { return s.m_uiRearViewMirrorState; }, 6, {"34"}},
        {1028, [] { return new CData_Sig_trailerMode(7); }, [](CCarStatusManager& s) { return s.m_uiTrailerMode; }, 7, {"35"}},
        {1028, []() -> Object* { return NULL; }, [](CCarStatusManager& s) { return s.m_uiTrailerMode; }, 7, {}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.signal);
        send(c.signal, c.record());
        EXPECT_EQ(c.field(status), c.value);
        EXPECT_EQ(events(), c.events);
    }
    EXPECT_TRUE(status.isReverseGear());
}

// The calls only wait in the queue until pump(), and must then reach the service in the order they
// were made, across all four managers.
TEST_F(ADASManagerTest, CameraManagersSendTheirViewsCalls)
{
    logic().m_objRVCManager.enter();
    logic().m_objRVCManager.showGuidline(GUIDLINE_TYPE_BOTH);
    logic().m_objRVCManager.hideGuidline(GUIDLINE_TYPE_1);
    logic().m_objRVCManager.leave();
    logic().m_objAVMManager.enter();
    logic().m_objAVMManager.showGuidline(GUIDLINE_TYPE_2, ADAS_DIRECTION_1);
    logic().m_objAVMManager.leave();
    logic().m_objSVCManager.enter();
    logic().m_objMODManager.leave();
    pump();
    EXPECT_EQ(m_service.methods(), (std::vector<std::string>{"enterRVC", "showRVCGuidline", "hideRVCGuidline",
                                                             "leaveRVC", "enterAVM", "showAVMGuidline", "leaveAVM",
                                                             "enterSVC", "leaveMOD"}));
    // Index 1 is showRVCGuidline, where 3 is the number of GUIDLINE_TYPE_BOTH. Index 5 is
    // showAVMGuidline, with the type first and the direction second.
    EXPECT_EQ(m_service.calls[1].args, "3");
    EXPECT_EQ(m_service.calls[5].args, "2 1");
    // A request id of 0 means that nothing was sent, so each recorded call must carry another
    // value.
    for (const TavrelTest::tagADASCall& call : m_service.calls) {
        EXPECT_NE(call.callerId, 0u);
    }
}

// Each view's enter and leave send that view's own method, and return its request id.
TEST_F(ADASManagerTest, EachViewEntersAndLeavesWithItsOwnMethods)
{
    struct tagCase {
        const char* method;
        std::function<unsigned int(CLogicBaseADAS&)> call;
    };
    const tagCase cases[] = {
        {"enterRVC", [](CLogicBaseADAS& l) { return l.m_objRVCManager.enter(); }},
        {"leaveRVC", [](CLogicBaseADAS& l) { return l.m_objRVCManager.leave(); }},
        {"enterAVM", [](CLogicBaseADAS& l) { return l.m_objAVMManager.enter(); }},
        {"leaveAVM", [](CLogicBaseADAS& l) { return l.m_objAVMManager.leave(); }},
        {"enterSVC", [](CLogicBaseADAS& l) { return l.m_objSVCManager.enter(); }},
        {"leaveSVC", [](CLogicBaseADAS& l) { return l.m_objSVCManager.leave(); }},
        {"enterMOD", [](CLogicBaseADAS& l) { return l.m_objMODManager.enter(); }},
        {"leaveMOD", [](CLogicBaseADAS& l) { return l.m_objMODManager.leave(); }},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.method);
        // Leaves only this row's call in the record, so calls[0] below belongs to it.
        m_service.calls.clear();
        unsigned int request = c.call(logic());
        pump();
        // Fatal on purpose: the next line reads calls[0], which doesn't exist if nothing arrived.
        ASSERT_EQ(m_service.methods(), std::vector<std::string>{c.method});
        EXPECT_EQ(m_service.calls[0].callerId, request);
    }
}

// While the logic runs, these two signals would raise "0" and three times "19=true". After
// unInitialize() neither an event nor a stored value may result.
TEST_F(ADASManagerTest, AStoppedLogicHearsNothing)
{
    logic().unInitialize();
    send(1000, new CData_Sig_reverseGear(true));
    send(28, new CData_Rsp_DVRCommandResult(true));
    EXPECT_EQ(events(), Events{});
    EXPECT_FALSE(logic().m_objCarStatusManager.isReverseGear());
    // Leaves the logic initialised again, as the test found it.
    ASSERT_TRUE(logic().initialize());
}

} // namespace
