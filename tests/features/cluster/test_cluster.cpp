// The cluster feature: its proxy's grouped ids, the logic's start-up requests and total-info
// fan-out, and each manager's change detection, through the framework's queue with a stand-in
// service that records what it gets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "features/control/cluster/CLogicBaseCluster.h"
#include "host/ClientService.h"
#include "tests/features/cluster/ClusterTestSupport.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(Cluster)
}

namespace {

using namespace Tavrel;
using TavrelTest::tagClusterCall;

// Joins the real proxy, client service and logic to the recording service. Most tests use
// deliver(), which sends one signal and returns the ids of the events it raised, and then read the
// managers inside the logic for the values that were stored.
class ClusterTest : public TavrelTest::FeatureFixture<CAbstSvcBaseCluster, CClientSvcCluster, CLogicBaseCluster,
                                                        TavrelTest::CRecordingCluster> {
protected:
    // Pumps first because requests are queued, then copies and clears the record, so each result
    // covers only what was sent since the last call.
    std::vector<tagClusterCall> calls()
    {
        pump();
        std::vector<tagClusterCall> out = m_service.calls;
        m_service.calls.clear();
        return out;
    }
    void available(bool on) { deliver(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(on)); }

    static CData_Sig_Cluster_warning* warning(unsigned int id, bool on, unsigned int priority)
    {
        return new CData_Sig_Cluster_warning(CData_Cluster_Warning(id, on, priority));
    }
    // The value defaults to 13, the same as in a default telltale, so the steps of a test differ
    // only in id and state.
    static CData_Sig_Cluster_telltale* telltale(unsigned int id, unsigned int state, unsigned int value = 13)
    {
        return new CData_Sig_Cluster_telltale(CData_Cluster_Telltale(id, 0, state, value));
    }
    // Lists the ids by index, which is ascending priority: the last id is the topmost warning.
    std::vector<unsigned int> warningIds()
    {
        std::vector<unsigned int> out;
        for (int i = 0; i < m_pLogic->m_objWarningsManager.getWarningSize(); ++i) {
            out.push_back(m_pLogic->m_objWarningsManager.getWarningByIndex(i)->m_uiID);
        }
        return out;
    }
};

// Each method must reach the service once, under its own id and with its arguments in order. The
// ids fall into groups starting at 0, 200, 400, 600 and 700 with gaps between them, so a method's
// id cannot be taken from its place in the table.
TEST_F(ClusterTest, EveryMethodTravelsUnderItsGroupedIdWithItsArguments)
{
    CAbstSvcBaseCluster* p = m_pProxy;
    struct tagCase {
        std::function<unsigned int()> call;
        tagClusterCall received;
    };
    const tagCase cases[] = {
        {[p] { return p->imp_notifyHMIReady(0); }, {0, "notifyHMIReady", ""}},
        {[p] { return p->imp_getSetting(L"cluA", 0); }, {200, "getSetting", "cluA"}},
        {[p] { return p->imp_setSetting(L"cluA", L"1", 0); }, {201, "setSetting", "cluA,1"}},
        {[p] { return p->imp_getChildSetting(L"g", L"c", 0); }, {202, "getChildSetting", "g,c"}},
        {[p] { return p->imp_setChildSetting(L"g", L"c", L"v", 0); }, {203, "setChildSetting", "g,c,v"}},
        {[p] { return p->imp_loadAllSetting(0); }, {204, "loadAllSetting", ""}},
        {[p] { return p->imp_resetFromFactory(0); }, {205, "resetFromFactory", ""}},
        {[p] { return p->imp_resetTemperatureInfo(0); }, {400, "resetTemperatureInfo", ""}},
        {[p] { return p->imp_resetCompassHeadingInfo(0); }, {401, "resetCompassHeadingInfo", ""}},
        {[p] { return p->imp_resetTireInfo(0); }, {402, "resetTireInfo", ""}},
        {[p] { return p->imp_resetDoorInfo(0); }, {403, "resetDoorInfo", ""}},
        {[p] { return p->imp_resetFuelInfo(0); }, {404, "resetFuelInfo", ""}},
        {[p] { return p->imp_resetSpeedInfo(0); }, {405, "resetSpeedInfo", ""}},
        {[p] { return p->imp_resetTripInfo(0); }, {406, "resetTripInfo", ""}},
        {[p] { return p->imp_resetMaintenanceInfo(0); }, {407, "resetMaintenanceInfo", ""}},
        {[p] { return p->imp_notifyTelltaleShownSuccess(4, 0); }, {600, "notifyTelltaleShownSuccess", "4"}},
        {[p] { return p->imp_notifyTelltaleShownFailure(5, 0); }, {601, "notifyTelltaleShownFailure", "5"}},
        {[p] { return p->imp_notifyWarningShownSuccess(6, 0); }, {700, "notifyWarningShownSuccess", "6"}},
        {[p] { return p->imp_notifyWarningShownFailure(7, 0); }, {701, "notifyWarningShownFailure", "7"}},
        {[p] { return p->imp_cancelWarning(4000000000u, 0); }, {702, "cancelWarning", "4000000000"}},
    };
    // The cancelWarning row uses 4000000000, which does not fit a signed 32-bit value: passed
    // through one, it would come out as -294967296.
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.received.method);
        // The call returns a value other than 0 although the caller argument is 0, while calls()
        // below still checks that exactly one request arrived.
        EXPECT_NE(c.call(), 0u);
        EXPECT_EQ(calls(), std::vector<tagClusterCall>{c.received});
    }
    // The box of an id method holds the id: read back from the record the framework dispatches.
    CBaseService::startRecordingBaseDispatch();
    p->invoke(206, NULL); // between the groups: not a method
    // Id 1 lies in the gap between 0 and 200, so it goes to the base class just as 206 does, and
    // the service hears of neither.
    p->invoke(1, NULL);
    pump();
    std::vector<CBaseService::tagBaseDispatch> base = CBaseService::stopRecordingBaseDispatch();
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0].methodId, 206u);
    EXPECT_EQ(base[1].methodId, 1u);
    EXPECT_TRUE(calls().empty());
}

// The logic may meet the service in either order, and both ways end in the same two requests,
// ready first and load second. A report of false sends nothing.
TEST_F(ClusterTest, AvailabilitySendsReadyThenLoadAllOnlyWhenTrue)
{
    EXPECT_TRUE(calls().empty()); // initialised before any availability
    available(false);
    EXPECT_TRUE(calls().empty());
    available(true);
    EXPECT_EQ(calls(), (std::vector<tagClusterCall>{{0, "notifyHMIReady", ""}, {204, "loadAllSetting", ""}}));
    // Initialised on an available service: the same pair at once.
    m_pLogic->unInitialize();
    ASSERT_TRUE(m_pLogic->initialize());
    EXPECT_EQ(calls(), (std::vector<tagClusterCall>{{0, "notifyHMIReady", ""}, {204, "loadAllSetting", ""}}));
    // A failed base initialise sends nothing and hears nothing.
    m_pLogic->unInitialize();
    // The switch is static and so outlives this logic. It is set back right after the failed
    // attempt, or the initialize() at the end would fail too.
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(m_pLogic->initialize());
    CBaseLogic::setInitializeFailure(false);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(deliver(1300, new CData_Sig_Cluster_speedometer()).empty());
    // Brings the logic back to the initialised state in which the fixture set it up.
    ASSERT_TRUE(m_pLogic->initialize());
}

// The manager compares an incoming record with the stored one and raises only on a difference. The
// rows pick single fields, among them the last ones of the records, to show that the comparison
// reaches them as well.
TEST_F(ClusterTest, AGaugeRaisesItsEventOnlyWhenAFieldDiffers)
{
    struct tagCase {
        const char* name;
        unsigned int signal;
        std::function<Object*(int)> record; // 0: all zero, 1: one field set
        unsigned int event;
    };
    // Signal and event ids run in parallel: 1300 leads to 300, 1303 to 303.
    const tagCase cases[] = {
        {"speed", 1300, [](int n) { CData_Cluster_Speedometer v; v.m_usSpeed = n ? 88 : 0; return new CData_Sig_Cluster_speedometer(v); }, 300},
        {"speedometer last word", 1300, [](int n) { CData_Cluster_Speedometer v; v.m_uiReserved = n; return new CData_Sig_Cluster_speedometer(v); }, 300},
        {"rpm", 1301, [](int n) { CData_Cluster_Tachometer v; v.m_usEngineSpeed = n ? 3000 : 0; return new CData_Sig_Cluster_tachometer(v); }, 301},
        {"low fuel word", 1302, [](int n) { CData_Cluster_FuelMeter v; v.m_uiLowFuel = n; return new CData_Sig_Cluster_fuelMeter(v); }, 302},
        {"fuel fourth value", 1302, [](int n) { CData_Cluster_FuelMeter v; v.m_usReserved2 = n; return new CData_Sig_Cluster_fuelMeter(v); }, 302},
        {"coolant temperature", 1303, [](int n) { CData_Cluster_CoolantMeter v; v.m_sTemperature = n ? -40 : 0; return new CData_Sig_Cluster_coolantMeter(v); }, 303},
        {"coolant last word", 1303, [](int n) { CData_Cluster_CoolantMeter v; v.m_uiState = n ? 2 : 0; return new CData_Sig_Cluster_coolantMeter(v); }, 303},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(deliver(c.signal, c.record(0)).empty()); // equal to the stored zeros
        // The first differing record is stored as well as reported, which is why sending the same
        // one again raises nothing.
        EXPECT_EQ(deliver(c.signal, c.record(1)), std::vector<unsigned int>{c.event});
        EXPECT_TRUE(deliver(c.signal, c.record(1)).empty());
        // Going back to zero is a change like any other. It also leaves zeros stored, which the
        // next row needs when it uses the same signal: 1300, 1302 and 1303 each appear twice.
        EXPECT_EQ(deliver(c.signal, c.record(0)), std::vector<unsigned int>{c.event});
        // A signal without a record is ignored and raises nothing.
        EXPECT_TRUE(deliver(c.signal, NULL).empty());
    }
    // The lambda is called on the spot, which builds the filled record inside the argument list.
    // The same form is used in the tests below.
    deliver(1300, [] { CData_Cluster_Speedometer v; v.m_usSpeed = 120; v.m_uiSpeedUnit = 1; return new CData_Sig_Cluster_speedometer(v); }());
    EXPECT_EQ(m_pLogic->m_objGaugesManager.m_objSpeedometer.m_usSpeed, 120);
    EXPECT_EQ(m_pLogic->m_objGaugesManager.m_objSpeedometer.m_uiSpeedUnit, 1u);
}

// The three values can change by a signal or by a setter. Both paths raise the same event and only
// on a difference, and neither sends anything to the service.
TEST_F(ClusterTest, StateThemeAndIVIModeRaiseOnChangeAndTheSettersActLocally)
{
    EXPECT_EQ(deliver(1100, new CData_Sig_Cluster_state(3)), std::vector<unsigned int>{100});
    EXPECT_TRUE(deliver(1100, new CData_Sig_Cluster_state(3)).empty());
    EXPECT_EQ(deliver(1101, new CData_Sig_Cluster_theme(2)), std::vector<unsigned int>{101});
    EXPECT_EQ(deliver(1102, new CData_Sig_Cluster_IVIMode(1)), std::vector<unsigned int>{102});
    CClusterStateManager& state = m_pLogic->m_objStateManager;
    // The setters raise their events directly, without a signal to deliver, so the listener's own
    // list is cleared and read here.
    m_events.clear();
    // Theme 2 is already stored from signal 1101, so setting it again is no change.
    state.setTheme(2);
    EXPECT_TRUE(m_events.ids.empty());
    state.setTheme(5);
    state.setIVIMode(7);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{101, 102}));
    EXPECT_TRUE(calls().empty()); // nothing went to the service
    // After unInitialize, signals no longer change the values, which stay readable.
    state.unInitialize();
    EXPECT_TRUE(deliver(1100, new CData_Sig_Cluster_state(9)).empty());
    EXPECT_EQ(state.m_uiState, 3u);
    EXPECT_EQ(state.m_uiTheme, 5u);
    // Starts the manager again, so that the fixture takes down a logic whose parts are all
    // initialised.
    state.initialize();
}

// Floats count as unchanged within 0.0001 of the stored value, in either direction.
TEST_F(ClusterTest, DriveInformationIsAChangeOnlyBeyondTheTolerance)
{
    struct tagCase {
        const char* name;
        unsigned int signal;
        std::function<Object*(float)> record; // the float moved by delta from 100.0
        unsigned int event;
    };
    const tagCase cases[] = {
        {"temperature 1", 1400, [](float d) { CData_Cluster_TemperatureInfo v; v.m_fTemperature1 = 100.0f + d; v.m_fTemperature2 = 100.0f; return new CData_Sig_Cluster_temperatureInfo(v); }, 400},
        {"temperature 2", 1400, [](float d) { CData_Cluster_TemperatureInfo v; v.m_fTemperature1 = 100.0f; v.m_fTemperature2 = 100.0f + d; return new CData_Sig_Cluster_temperatureInfo(v); }, 400},
        {"fuel range", 1404, [](float d) { CData_Cluster_FuelInfo v; v.m_fValue1 = 100.0f; v.m_fConsumption = 100.0f; v.m_fRange = 100.0f + d; return new CData_Sig_Cluster_fuelInfo(v); }, 404},
        {"average speed", 1405, [](float d) { CData_Cluster_SpeedInfo v; v.m_fAverageSpeed = 100.0f + d; v.m_fValue2 = 100.0f; return new CData_Sig_Cluster_speedInfo(v); }, 405},
        {"trip 1", 1406, [](float d) { CData_Cluster_TripInfo v; v.m_fTrip1 = 100.0f + d; v.m_fTrip2 = 100.0f; return new CData_Sig_Cluster_tripInfo(v); }, 406},
        {"trip 2", 1406, [](float d) { CData_Cluster_TripInfo v; v.m_fTrip1 = 100.0f; v.m_fTrip2 = 100.0f + d; return new CData_Sig_Cluster_tripInfo(v); }, 406},
        {"maintenance distance", 1407, [](float d) { CData_Cluster_MaintenanceInfo v; v.m_fDistance = 100.0f + d; return new CData_Sig_Cluster_maintenanceInfo(v); }, 407},
    };
    // Deltas far from the boundary (the difference is taken in float: at 100.0 a step is ~7.6e-6).
    struct tagDelta {
        float delta;
        bool change;
    };
    // Half and twice the tolerance, in both directions: 0.00005 must pass as equal and 0.0002 as
    // different.
    const tagDelta deltas[] = {{0.00005f, false}, {-0.00005f, false}, {0.0002f, true}, {-0.0002f, true}};
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is not checked, because whether this base value differs from what is stored
        // depends on the rows before it.
        deliver(c.signal, c.record(0.0f)); // the base value
        EXPECT_TRUE(deliver(c.signal, c.record(0.0f)).empty());
        for (const tagDelta& d : deltas) {
            SCOPED_TRACE(d.delta);
            // Returns to the base before each delta. After 0.0002 the stored value is 100.0002,
            // and without this step the following -0.0002 would be measured from there, as a
            // difference of 0.0004.
            deliver(c.signal, c.record(0.0f));
            std::vector<unsigned int> events = deliver(c.signal, c.record(d.delta));
            EXPECT_EQ(events, d.change ? std::vector<unsigned int>{c.event} : std::vector<unsigned int>{});
        }
    }
    // Within the tolerance the stored value is not replaced, so a slow drift is still seen once
    // it has gone beyond the tolerance from the last value reported.
    CDriveInfoManager& drive = m_pLogic->m_objDriveInfoManager;
    deliver(1406, [] { CData_Cluster_TripInfo v; v.m_fTrip1 = 10.0f; return new CData_Sig_Cluster_tripInfo(v); }());
    // The values are 10.00004, 10.00008 and 10.00012. Only the third is more than 0.0001 away from
    // the stored 10.0.
    const bool drifted[] = {false, false, true};
    for (int i = 1; i <= 3; ++i) {
        float trip = 10.0f + 0.00004f * static_cast<float>(i);
        std::vector<unsigned int> events =
            deliver(1406, [trip] { CData_Cluster_TripInfo v; v.m_fTrip1 = trip; return new CData_Sig_Cluster_tripInfo(v); }());
        EXPECT_EQ(events, drifted[i - 1] ? std::vector<unsigned int>{406} : std::vector<unsigned int>{});
        // The stored value stays at 10.0 for the first two steps. Were it replaced each time,
        // every step would measure 0.00004 and the drift would never be reported.
        EXPECT_FLOAT_EQ(drive.m_objTripInfo.m_fTrip1, drifted[i - 1] ? trip : 10.0f);
    }
    EXPECT_TRUE(CDriveInfoManager::sameFloat(1.0f, 1.0f + 0.00009f));
    EXPECT_FALSE(CDriveInfoManager::sameFloat(1.0f, 1.00011f));
}

// Covers the fields without a tolerance. Arrays are compared by length and by element, words and
// dates exactly, and a change replaces the whole stored record.
TEST_F(ClusterTest, DriveInformationWordsArraysAndDatesCompareExactly)
{
    // Builds count entries in each of the three arrays. Only the first pressure varies, so a
    // difference between two records comes from that value or from the count.
    auto tire = [](float first, unsigned int count) {
        CData_Cluster_TireInfo v;
        for (unsigned int i = 0; i < count; ++i) {
            v.m_aryPressure.addItem(i == 0 ? first : 2.5f);
            v.m_arySecond.addItem(50.0f);
            v.m_aryStatus.addItem(TIRE_STATUS_NORMAL);
        }
        return new CData_Sig_Cluster_tireInfo(v);
    };
    auto doors = [](unsigned int count) {
        CData_Cluster_DoorInfo v;
        for (unsigned int i = 0; i < count; ++i) {
            v.m_aryStatus.addItem(DOOR_STATUS_CLOSED);
        }
        return new CData_Sig_Cluster_doorInfo(v);
    };
    EXPECT_EQ(deliver(1402, tire(2.5f, 4)), std::vector<unsigned int>{402});
    EXPECT_TRUE(deliver(1402, tire(2.5f, 4)).empty());
    EXPECT_EQ(deliver(1402, tire(2.50001f, 4)), std::vector<unsigned int>{402}); // tyres: no tolerance
    // The values that remain are the same; the shorter length alone is the change.
    EXPECT_EQ(deliver(1402, tire(2.50001f, 3)), std::vector<unsigned int>{402});
    // The stored arrays shrink with the record, from four entries to three, so nothing is left
    // over from the longer one.
    EXPECT_EQ(m_pLogic->m_objDriveInfoManager.m_objTireInfo.m_aryPressure.getCount(), 3u);

    EXPECT_EQ(deliver(1403, doors(4)), std::vector<unsigned int>{403});
    // One more door is a change too, and the new array takes the place of the old one instead of
    // being added to it.
    EXPECT_EQ(deliver(1403, doors(5)), std::vector<unsigned int>{403});
    EXPECT_EQ(m_pLogic->m_objDriveInfoManager.m_objDoorInfo.m_aryStatus.getCount(), 5u); // not 9
    EXPECT_TRUE(deliver(1403, doors(5)).empty());

    EXPECT_EQ(deliver(1401, [] { CData_Cluster_CompassHeadingInfo v; v.m_uiHeading = 3; return new CData_Sig_Cluster_compassHeadingInfo(v); }()),
              std::vector<unsigned int>{401});
    EXPECT_EQ(deliver(1405, [] { CData_Cluster_SpeedInfo v; v.m_uiUnit = 1; return new CData_Sig_Cluster_speedInfo(v); }()),
              std::vector<unsigned int>{405});

    // Maintenance: the default record is what is stored; the flag alone, or the date alone, is a change.
    CDriveInfoManager& drive = m_pLogic->m_objDriveInfoManager;
    EXPECT_EQ(drive.m_objMaintenanceInfo.m_objDate, CTime(2018, 8, 18, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(drive.m_objMaintenanceInfo.m_fDistance, 10000.0f);
    // A default record equals the default values the manager starts with, so this signal is no
    // change.
    EXPECT_TRUE(deliver(1407, new CData_Sig_Cluster_maintenanceInfo()).empty());
    EXPECT_EQ(deliver(1407, [] { CData_Cluster_MaintenanceInfo v; v.m_bDue = true; return new CData_Sig_Cluster_maintenanceInfo(v); }()),
              std::vector<unsigned int>{407});
    // The flag stays true so that the date is the only difference, and one second is enough.
    EXPECT_EQ(deliver(1407, [] { CData_Cluster_MaintenanceInfo v; v.m_bDue = true; v.m_objDate = CTime(2018, 8, 18, 0, 0, 1, 0); return new CData_Sig_Cluster_maintenanceInfo(v); }()),
              std::vector<unsigned int>{407});
    EXPECT_EQ(drive.m_objMaintenanceInfo.m_objDate.getSecond(), 1);
}

// A reset is only a request. The manager keeps its values and raises nothing; new values can come
// only by signal.
TEST_F(ClusterTest, DriveInformationResetsGoToTheServiceAndChangeNothingHere)
{
    CDriveInfoManager& drive = m_pLogic->m_objDriveInfoManager;
    deliver(1406, [] { CData_Cluster_TripInfo v; v.m_fTrip1 = 55.0f; return new CData_Sig_Cluster_tripInfo(v); }());
    // Drops the event of the trip signal, so that the check at the end sees only what the resets
    // raised.
    m_events.clear();
    drive.resetTemperatureInfo();
    drive.resetCompassHeadingInfo();
    drive.resetTireInfo();
    drive.resetDoorInfo();
    drive.resetFuelInfo();
    drive.resetSpeedInfo();
    drive.resetTripInfo();
    drive.resetMaintenanceInfo();
    std::vector<tagClusterCall> sent = calls();
    // Stops the test on a wrong count, since the loop below indexes eight entries.
    ASSERT_EQ(sent.size(), 8u);
    for (unsigned int i = 0; i < 8; ++i) {
        // The resets were called in the order of their ids, so entry i must carry 400 + i, from
        // 400 for the temperature to 407 for maintenance.
        EXPECT_EQ(sent[i].id, 400 + i);
    }
    EXPECT_FLOAT_EQ(drive.m_objTripInfo.m_fTrip1, 55.0f);
    EXPECT_TRUE(m_events.ids.empty());
}

// An event is raised when a telltale's content changes or when a different one becomes active. The
// step that repeats telltale 9 after telltale 2 shows the second case: nothing in 9 has changed,
// yet it raises.
TEST_F(ClusterTest, TelltalesAreKeptByIdAndTheLastChangedIsActive)
{
    CTelltalesManager& telltales = m_pLogic->m_objTelltalesManager;
    struct tagStep {
        const char* name;
        unsigned int id;
        unsigned int state;
        bool raises;
        unsigned int active;
    };
    // The steps build on one another. Telltales arrive in the order 9, 2, 5, so the ascending
    // order checked afterwards cannot come from the arrival.
    const tagStep steps[] = {
        {"new", 9, 1, true, 9},
        {"the same again", 9, 1, false, 9},
        {"another", 2, 0, true, 2},
        {"the first, unchanged but not active", 9, 1, true, 9},
        {"a changed state", 9, 0, true, 9},
        {"a third", 5, 1, true, 5},
    };
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(deliver(1600, telltale(s.id, s.state)), s.raises ? std::vector<unsigned int>{600} : std::vector<unsigned int>{});
        EXPECT_EQ(telltales.m_uiActiveTelltaleID, s.active);
    }
    // Ascending id order whatever the arrival.
    ASSERT_EQ(telltales.getTelltaleSize(), 3);
    EXPECT_EQ(telltales.getTelltaleByIndex(0)->m_uiID, 2u);
    EXPECT_EQ(telltales.getTelltaleByIndex(1)->m_uiID, 5u);
    EXPECT_EQ(telltales.getTelltaleByIndex(2)->m_uiID, 9u);
    // An index equal to the size gives null, and so does an id that is not stored.
    EXPECT_EQ(telltales.getTelltaleByIndex(3), nullptr);
    ASSERT_NE(telltales.getTelltaleByID(9), nullptr);
    EXPECT_EQ(telltales.getTelltaleByID(9)->m_uiState, 0u);
    ASSERT_NE(telltales.getActiveTelltale(), nullptr);
    EXPECT_EQ(telltales.getActiveTelltale()->m_uiID, 5u);
    EXPECT_EQ(telltales.getTelltaleByID(4), nullptr);
    // A default telltale holds 0, 0, 3, 13.
    CData_Cluster_Telltale fresh;
    EXPECT_EQ(fresh, CData_Cluster_Telltale(0, 0, 3, 13));

    // Both notifications go to the service under their own ids and leave the stored telltales
    // alone.
    telltales.notifyTelltaleShownFailure(5);
    telltales.notifyTelltaleShownSuccess(2);
    EXPECT_EQ(calls(), (std::vector<tagClusterCall>{{601, "notifyTelltaleShownFailure", "5"},
                                                    {600, "notifyTelltaleShownSuccess", "2"}}));
    EXPECT_EQ(telltales.getTelltaleSize(), 3);
    // Counted before the stop, so the difference shows that the manager frees its three telltales
    // and does not merely forget them.
    long live = Memory::getLiveCount("CData_Cluster_Telltale");
    telltales.unInitialize();
    EXPECT_EQ(telltales.getTelltaleSize(), 0);
    // The active id is cleared together with the list, so it cannot name a telltale that no longer
    // exists.
    EXPECT_EQ(telltales.m_uiActiveTelltaleID, 0u);
    EXPECT_EQ(Memory::getLiveCount("CData_Cluster_Telltale"), live - 3);
    telltales.initialize();
}

// The list stays sorted by priority, while the active id follows the last change. The two are
// independent: the topmost warning need not be the active one, and there may be no active one at
// all.
TEST_F(ClusterTest, WarningsStayInAscendingPriorityAndWhatIsRaisedAndCleared)
{
    CWarningsManager& warnings = m_pLogic->m_objWarningsManager;
    struct tagStep {
        const char* name;
        unsigned int id;
        bool on;
        unsigned int priority;
        bool raises;
        std::vector<unsigned int> order; // ids, lowest priority first
        unsigned int active;
    };
    // Only strictly different priorities change places. Warning 3 comes in from the top and stops
    // above its equal, 1. Warning 1, raised from 5 to 9, comes from below and stops under its
    // equal, 2. The value 0x80000000 would be negative if compared as signed and would sink to the
    // bottom. Switching off warning 2 sets the active id to 0 although 4 was active and stays in
    // the list.
    const tagStep steps[] = {
        {"first, priority 5", 1, true, 5, true, {1}, 1},
        {"priority 9 goes on top", 2, true, 9, true, {1, 2}, 2},
        {"another 5 stays above the first 5", 3, true, 5, true, {1, 3, 2}, 3},
        {"unchanged and active: nothing", 3, true, 5, false, {1, 3, 2}, 3},
        {"unchanged but not active: stored again, made active", 1, true, 5, true, {1, 3, 2}, 1},
        {"an absent one switched off: nothing", 8, false, 1, false, {1, 3, 2}, 1},
        {"the first raised to 9: it stays below the later 9 (equal ones never swap)", 1, true, 9, true, {3, 1, 2}, 1},
        {"unsigned compare: 0x80000000 above 9", 4, true, 0x80000000u, true, {3, 1, 2, 4}, 4},
        {"switched off: removed, no active warning", 2, false, 9, true, {3, 1, 4}, 0},
    };
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(deliver(1700, warning(s.id, s.on, s.priority)), s.raises ? std::vector<unsigned int>{700} : std::vector<unsigned int>{});
        EXPECT_EQ(warningIds(), s.order);
        EXPECT_EQ(warnings.m_uiActiveWarningID, s.active);
    }
    // With the active id at 0 there is no active warning, yet the topmost one is still there.
    EXPECT_EQ(warnings.getActiveWarning(), nullptr);
    ASSERT_NE(warnings.getTopmostWarning(), nullptr);
    EXPECT_EQ(warnings.getTopmostWarning()->m_uiID, 4u);
    EXPECT_EQ(warnings.getWarningByIndex(3), nullptr);

    // Failure and cancel remove at once, without an event, then tell the service; success keeps it.
    m_events.clear();
    // The list is 3, 1, 4 here. Success keeps 4, failure removes 3 and cancel removes 4, which
    // leaves 1. Cancelling 99 changes nothing in the list but is still sent to the service.
    warnings.notifyWarningShownSuccess(4);
    warnings.notifyWarningShownFailure(3);
    warnings.cancelWarning(4);
    warnings.cancelWarning(99);
    EXPECT_TRUE(m_events.ids.empty());
    EXPECT_EQ(warningIds(), std::vector<unsigned int>{1});
    EXPECT_EQ(calls(), (std::vector<tagClusterCall>{{700, "notifyWarningShownSuccess", "4"},
                                                    {701, "notifyWarningShownFailure", "3"},
                                                    {702, "cancelWarning", "4"},
                                                    {702, "cancelWarning", "99"}}));
    // It has the same id as the warning still in the list, which must nevertheless stay: removal
    // does not go by the id.
    CData_Cluster_Warning stranger(1, true, 5);
    warnings.removeWarning(&stranger); // not in the list: nothing
    EXPECT_EQ(warnings.getWarningSize(), 1);
    // Makes 6 the active warning, so that the check after clearAllWarning has an id to find.
    deliver(1700, warning(6, true, 2));
    warnings.clearAllWarning();
    EXPECT_EQ(warnings.getWarningSize(), 0);
    EXPECT_EQ(warnings.m_uiActiveWarningID, 6u); // clearAll keeps the active id
    deliver(1700, warning(6, true, 2));
    warnings.unInitialize();
    EXPECT_EQ(warnings.getWarningSize(), 0);
    // Unlike clearAllWarning, stopping the manager resets the active id as well as the list.
    EXPECT_EQ(warnings.m_uiActiveWarningID, 0u);
    warnings.initialize();
}

// One record may carry any set of the single signals. Each part present goes to its manager and is
// judged there as if it had come alone, so parts equal to the stored values raise nothing.
TEST_F(ClusterTest, TotalInfoFansOutInOrderAndRaisesOnlyForWhatChanged)
{
    // Only the speedometer differs from the stored values: exactly one event.
    CData_Sig_Cluster_totalInfo* total = new CData_Sig_Cluster_totalInfo();
    CData_Cluster_Speedometer speed;
    speed.m_usSpeed = 42;
    total->m_pSpeedometer = new CData_Sig_Cluster_speedometer(speed);
    // This part and the state 0 below match what is already stored, so they travel along without
    // raising an event.
    total->m_pTachometer = new CData_Sig_Cluster_tachometer();
    total->m_pState = new CData_Sig_Cluster_state(0);
    EXPECT_EQ(deliver(1000, total), std::vector<unsigned int>{300});

    // Everything changes at once: gauges, drive information, telltales, warnings (two, the
    // second of higher priority), the setting change, then IVI mode, theme, state.
    total = new CData_Sig_Cluster_totalInfo();
    // The parts are filled in a different order from the expected events, so the order below comes
    // from the walk over the record and not from how it was built.
    total->m_pState = new CData_Sig_Cluster_state(1);
    total->m_pTheme = new CData_Sig_Cluster_theme(1);
    total->m_pIVIMode = new CData_Sig_Cluster_IVIMode(1);
    total->m_pSettingChange = new CData_Sig_settingChange(L"", L"cluLanguage", L"en");
    CData_Cluster_CoolantMeter coolant;
    coolant.m_sTemperature = 90;
    total->m_pCoolantMeter = new CData_Sig_Cluster_coolantMeter(coolant);
    CData_Cluster_TripInfo trip;
    trip.m_fTrip1 = 1.0f;
    total->m_pTripInfo = new CData_Sig_Cluster_tripInfo(trip);
    CData_Cluster_CompassHeadingInfo heading;
    heading.m_uiHeading = 2;
    total->m_pCompassHeadingInfo = new CData_Sig_Cluster_compassHeadingInfo(heading);
    total->m_aryTelltale.addItem(telltale(1, 1));
    total->m_aryTelltale.addItem(telltale(2, 1));
    total->m_aryWarning.addItem(warning(10, true, 1));
    total->m_aryWarning.addItem(warning(11, true, 8));
    // In order these are coolant, compass, trip, two telltales, two warnings, the setting, IVI
    // mode, theme and state. Parts left out of the record are passed over without an event.
    EXPECT_EQ(deliver(1000, total),
              (std::vector<unsigned int>{303, 401, 406, 600, 600, 700, 700, 200, 102, 101, 100}));
    ASSERT_NE(m_pLogic->m_objWarningsManager.getTopmostWarning(), nullptr);
    EXPECT_EQ(m_pLogic->m_objWarningsManager.getTopmostWarning()->m_uiID, 11u);
    // Both telltales were handled in array order, so the second is the last changed and stays
    // active.
    EXPECT_EQ(m_pLogic->m_objTelltalesManager.m_uiActiveTelltaleID, 2u);
    // The setting part ends up in the settings manager under its key, where it can be read like
    // any other.
    EXPECT_EQ(m_pLogic->m_objSettingManager.getSettingString(L"cluLanguage", false), L"en");

    // An empty total info, and a null one, raise nothing.
    EXPECT_TRUE(deliver(1000, new CData_Sig_Cluster_totalInfo()).empty());
    EXPECT_TRUE(deliver(1000, NULL).empty());
}

// Keys without "clu" are dropped whether they arrive as an answer or as a change signal. Of the
// four deliveries only the first is kept and raised.
TEST_F(ClusterTest, TheSettingManagerKeepsClusterKeysAndRaises200WithTheRecord)
{
    // A listener of its own is needed because this test checks the key in the record as well as
    // the event id. A payload of another type is written as "?", so it would show up in the
    // comparison.
    struct Reader : IEventListener {
        std::vector<std::string> seen;
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            CData_Rsp_getSetting* answer = dynamic_cast<CData_Rsp_getSetting*>(data);
            seen.push_back(std::to_string(id) + ":" + (answer != NULL ? answer->m_strKey.toUTF8() : "?"));
        }
    } reader;
    m_pLogic->addEventListener(&reader);
    deliver(200, new CData_Rsp_getSetting(L"cluUnit", L"1"));
    // The simulated service's own keys carry no "clu": dropped.
    deliver(200, new CData_Rsp_getSetting(L"SpeedUnit", L"2"));
    deliver(1200, new CData_Sig_settingChange(L"", L"SpeedUnit", L"2"));
    deliver(201, new CData_Rsp_getSetting(L"cluUnit", L"9")); // a set answer: nobody takes it
    // The listener lives on the stack, so it has to be removed before the test ends.
    m_pLogic->removeEventListener(&reader);
    EXPECT_EQ(reader.seen, std::vector<std::string>{"200:cluUnit"});
    // Still 1 and not 9: the answer to the set request under id 201 did not touch the stored
    // value.
    EXPECT_EQ(m_pLogic->m_objSettingManager.getSettingUInt(L"cluUnit", false), 1u);
    EXPECT_EQ(m_pLogic->m_objSettingManager.getSettingCache().getCount(), 1u);
    m_pLogic->m_objSettingManager.resetFromFactory();
    EXPECT_EQ(calls(), (std::vector<tagClusterCall>{{205, "resetFromFactory", ""}}));
}

// A cluster service that keeps what it is sent and answers loadAllSetting with all of it.
class CStoringCluster : public TavrelTest::CRecordingCluster {
public:
    // Stores the value before recording the call through the base class, so the list of calls
    // stays as complete as with the plain recording service. A second write to the same key
    // replaces the first.
    unsigned int setSetting(const String& key, const String& value, unsigned int caller) override
    {
        plain[key.getBuffer()] = value.getBuffer();
        return CRecordingCluster::setSetting(key, value, caller);
    }
    unsigned int setChildSetting(const String& key, const String& child, const String& value,
                                 unsigned int caller) override
    {
        grouped[key.getBuffer()][child.getBuffer()] = value.getBuffer();
        return CRecordingCluster::setChildSetting(key, child, value, caller);
    }
    // Builds the whole answer from both maps and sends it back under id 204 for the same caller.
    // The record is new on each request, so later writes do not alter an answer already sent.
    unsigned int loadAllSetting(unsigned int caller) override
    {
        CData_Rsp_loadAllSetting* record = new CData_Rsp_loadAllSetting();
        for (const auto& pair : plain) {
            record->m_mapSetting.setValueByKey(String(pair.first.c_str()), String(pair.second.c_str()));
        }
        for (const auto& group : grouped) {
            // Each group gets a map of its own in the record, keyed by the group name. A group
            // exists only if one of its children was written.
            MapSettingValue* children = new MapSettingValue();
            for (const auto& pair : group.second) {
                children->setValueByKey(String(pair.first.c_str()), String(pair.second.c_str()));
            }
            record->m_mapChildSetting.addItem(String(group.first.c_str()), children);
        }
        // The service holds no pointer to the proxy, so the answer goes through the proxy's single
        // instance, which must exist by now.
        CAbstSvcBaseCluster::getInstance()->dispatchMethodResponse(204, caller, record);
        return CRecordingCluster::loadAllSetting(caller);
    }
    std::map<std::wstring, std::wstring> plain;
    // Outer key is the group, inner key the child.
    std::map<std::wstring, std::map<std::wstring, std::wstring>> grouped;
};

// The same parts as in ClusterTest, but with the storing service, because a reload needs a service
// that can answer with what it was sent.
class ClusterSettingsTest : public TavrelTest::FeatureFixture<CAbstSvcBaseCluster, CClientSvcCluster,
                                                                CLogicBaseCluster, CStoringCluster> {
};

// Every value written through the settings manager comes back, in its own type, to a new logic
// that loads all settings from the service; none is asked for again.
TEST_F(ClusterSettingsTest, WrittenSettingsComeBackToANewLogicInEveryType)
{
    CClusterSettingManager* settings = &m_pLogic->m_objSettingManager;
    // The text is wrapped in String because a bare literal would convert to bool before it
    // converted to a class type, and so would choose the bool overload.
    settings->setSetting(L"cluUnit", String(L"km/h \u00e4"), false);
    settings->setSetting(L"cluOffset", 7, false);
    // Overwrites the 7 with a negative value, which also checks that the sign survives the way
    // through text.
    settings->setSetting(L"cluOffset", -42, false); // the last write wins
    // Larger than a signed 32-bit value can hold, so it comes back intact only if it is written
    // and read as unsigned.
    settings->setSetting(L"cluOdometer", 4000000000u, false);
    settings->setSetting(L"cluScale", 2.5f, false);
    settings->setSetting(L"cluFine", -0.1234f, false);
    settings->setSetting(L"cluOn", true, false);
    settings->setSetting(L"cluOff", false, false);
    settings->setChildSetting(L"cluTheme", L"cluIndex", 7u, false);
    settings->setChildSetting(L"cluTheme", L"cluShift", -1, false);
    settings->setChildSetting(L"cluTheme", L"cluDark", true, false);
    settings->setChildSetting(L"cluTheme", L"cluAlpha", 0.25f, false);
    settings->setChildSetting(L"cluTheme", L"cluName", String(L"Night"), false);
    settings->setChildSetting(L"cluSound", L"cluVolume", 12u, false);
    // The writes are queued; only after this pump does the service hold them.
    pump();
    EXPECT_EQ(settings->getSettingCache().getCount(), 0u); // written without the cache

    // The listener comes off and the logic is stopped before it is deleted. The service object
    // stays, and with it the stored values.
    m_pLogic->removeEventListener(&m_events);
    m_pLogic->unInitialize();
    delete m_pLogic;
    // Forgets the recorded writes, so that the comparison after the restart sees only the start-up
    // requests.
    m_service.calls.clear();
    // Assigned to the fixture's own pointer, so the fixture takes down the new logic at the end.
    m_pLogic = new CLogicBaseCluster();
    ASSERT_TRUE(m_pLogic->initialize());
    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true)); // ready, then load all
    pump();
    ASSERT_EQ(m_service.calls, (std::vector<tagClusterCall>{{0, "notifyHMIReady", ""}, {204, "loadAllSetting", ""}}));
    // The old pointer led into the deleted logic and must be replaced before any read.
    settings = &m_pLogic->m_objSettingManager;
    // From here on the list must stay empty: a read that missed the cache would show up in it as a
    // request.
    m_service.calls.clear();

    EXPECT_EQ(settings->getSettingString(L"cluUnit", false), String(L"km/h \u00e4"));
    EXPECT_EQ(settings->getSettingInt(L"cluOffset", false), -42);
    EXPECT_EQ(settings->getSettingUInt(L"cluOdometer", false), 4000000000u);
    EXPECT_FLOAT_EQ(settings->getSettingFloat(L"cluScale", false), 2.5f);
    EXPECT_FLOAT_EQ(settings->getSettingFloat(L"cluFine", false), -0.1234f);
    EXPECT_TRUE(settings->getSettingBool(L"cluOn", false));
    EXPECT_FALSE(settings->getSettingBool(L"cluOff", false));
    // The false above could also come from a key that never arrived, so its presence is checked
    // separately.
    EXPECT_TRUE(settings->getSettingCache().isExist(L"cluOff"));
    // Eight plain writes went to seven keys, because cluOffset was written twice. The children are
    // counted apart, per group.
    EXPECT_EQ(settings->getSettingCache().getCount(), 7u);
    EXPECT_EQ(settings->getChildSettingUInt(L"cluTheme", L"cluIndex"), 7u);
    EXPECT_EQ(settings->getChildSettingInt(L"cluTheme", L"cluShift"), -1);
    EXPECT_TRUE(settings->getChildSettingBool(L"cluTheme", L"cluDark"));
    EXPECT_FLOAT_EQ(settings->getChildSettingFloat(L"cluTheme", L"cluAlpha"), 0.25f);
    EXPECT_EQ(settings->getChildSettingString(L"cluTheme", L"cluName"), String(L"Night"));
    EXPECT_EQ(settings->getChildSettingUInt(L"cluSound", L"cluVolume"), 12u);
    EXPECT_EQ(settings->getChildSettingGroupCount(), 2u);
    ASSERT_NE(settings->getChildSettingCache(L"cluTheme"), nullptr);
    // The five children written to cluTheme; the single cluVolume belongs to the other group,
    // cluSound.
    EXPECT_EQ(settings->getChildSettingCache(L"cluTheme")->getCount(), 5u);
    // Requests are queued, so without this pump an empty list would prove nothing.
    pump();
    EXPECT_TRUE(m_service.calls.empty()); // every read came from the cache
}

// A listener of the logic that stops a manager while that manager's event is being delivered:
// the walk over the total info goes on, and the manager is not used by the proxy afterwards.
TEST_F(ClusterTest, AManagerStoppedDuringItsOwnEventIsNotHeardAgain)
{
    // Stops the manager from inside its own event, the moment at which the walk over the total
    // info is still using its telltales.
    struct Stopper : IEventListener {
        CTelltalesManager* telltales = nullptr;
        void onDispatchEvent(Object*, unsigned int id, Object*) override
        {
            if (id == 600) {
                telltales->unInitialize(); // drops every telltale while the walk goes on
            }
        }
    } stopper;
    stopper.telltales = &m_pLogic->m_objTelltalesManager;
    m_pLogic->addEventListener(&stopper);
    CData_Sig_Cluster_totalInfo* total = new CData_Sig_Cluster_totalInfo();
    total->m_aryTelltale.addItem(telltale(1, 1));
    total->m_aryTelltale.addItem(telltale(2, 1));
    total->m_aryWarning.addItem(warning(3, true, 1));
    // The first 600 stops the manager, yet the walk still hands it the second telltale, which
    // raises the second 600 and stops it again. The warning after that is handled as usual.
    EXPECT_EQ(deliver(1000, total), (std::vector<unsigned int>{600, 600, 700}));
    // The second telltale was dropped by the second stop, so nothing remains.
    EXPECT_EQ(m_pLogic->m_objTelltalesManager.getTelltaleSize(), 0);
    // The stopper is a local object, and the checks that follow need the manager to stay started.
    m_pLogic->removeEventListener(&stopper);
    // Stopped: its own signal no longer reaches it.
    EXPECT_TRUE(deliver(1600, telltale(4, 1)).empty());
    m_pLogic->m_objTelltalesManager.initialize();
    // Hearing the signal again after initialize() shows that a stop is not final.
    EXPECT_EQ(deliver(1600, telltale(4, 1)), std::vector<unsigned int>{600});
}

// Each row counts live objects under the class name, which ties the allocation to that name and
// shows that the deletion gives it back.
TEST_F(ClusterTest, ManagersMadeByCreateObjectAreAllocatedUnderTheirNames)
{
    struct tagCase {
        const char* name;
        std::function<Object*()> make;
    };
    const tagCase cases[] = {
        {"CClusterStateManager", [] { return static_cast<Object*>(CClusterStateManager::createObject()); }},
        {"CGaugesManager", [] { return static_cast<Object*>(CGaugesManager::createObject()); }},
        {"CDriveInfoManager", [] { return static_cast<Object*>(CDriveInfoManager::createObject()); }},
        {"CDriverAssistanceManager", [] { return static_cast<Object*>(CDriverAssistanceManager::createObject()); }},
        {"CTelltalesManager", [] { return static_cast<Object*>(CTelltalesManager::createObject()); }},
        {"CWarningsManager", [] { return static_cast<Object*>(CWarningsManager::createObject()); }},
        {"CClusterSettingManager", [] { return static_cast<Object*>(CClusterSettingManager::createObject()); }},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is compared with its value before the call, since other objects of the same
        // class may be alive.
        long before = Memory::getLiveCount(c.name);
        Object* manager = c.make();
        EXPECT_EQ(Memory::getLiveCount(c.name), before + 1);
        // Deleted through the base pointer, and the count must still drop for the actual class.
        delete manager;
        EXPECT_EQ(Memory::getLiveCount(c.name), before);
    }
}

// A manager made by createObject outside a logic may have no proxy and so no service object
// to call: each operation sends nothing and says which call it could not make.
TEST(ClusterManagerAlone, OperationsWithoutAServiceObjectSendNothingAndSaySo)
{
    // This test uses no fixture and depends on no proxy existing. An instance left behind by an
    // earlier test would make the calls succeed, so the test stops here in that case.
    ASSERT_EQ(CAbstSvcBaseCluster::getInstance(), nullptr);
    CDriveInfoManager* drive = CDriveInfoManager::createObject();
    CTelltalesManager* telltales = CTelltalesManager::createObject();
    CWarningsManager* warnings = CWarningsManager::createObject();
    CClusterSettingManager* settings = CClusterSettingManager::createObject();
    struct tagCase {
        const char* name;
        std::function<void()> call;
        const wchar_t* logged;
    };
    // The logged text shows the call as written in the source and not its values: it says (id, 0)
    // although 3 or 4 was passed. The two settings rows name the shared controller class, because
    // that is where the request is made.
    const tagCase cases[] = {
        {"reset from factory", [&] { settings->resetFromFactory(); },
         L"CClusterSettingManager::resetFromFactory: no service object, resetFromFactory(0) not sent"},
        {"temperature", [&] { drive->resetTemperatureInfo(); },
         L"CDriveInfoManager::resetTemperatureInfo: no service object, resetTemperatureInfo(0) not sent"},
        {"compass", [&] { drive->resetCompassHeadingInfo(); },
         L"CDriveInfoManager::resetCompassHeadingInfo: no service object, resetCompassHeadingInfo(0) not sent"},
        {"tires", [&] { drive->resetTireInfo(); },
         L"CDriveInfoManager::resetTireInfo: no service object, resetTireInfo(0) not sent"},
        {"doors", [&] { drive->resetDoorInfo(); },
         L"CDriveInfoManager::resetDoorInfo: no service object, resetDoorInfo(0) not sent"},
        {"fuel", [&] { drive->resetFuelInfo(); },
         L"CDriveInfoManager::resetFuelInfo: no service object, resetFuelInfo(0) not sent"},
        {"speed", [&] { drive->resetSpeedInfo(); },
         L"CDriveInfoManager::resetSpeedInfo: no service object, resetSpeedInfo(0) not sent"},
        {"trip", [&] { drive->resetTripInfo(); },
         L"CDriveInfoManager::resetTripInfo: no service object, resetTripInfo(0) not sent"},
        {"maintenance", [&] { drive->resetMaintenanceInfo(); },
         L"CDriveInfoManager::resetMaintenanceInfo: no service object, resetMaintenanceInfo(0) not sent"},
        {"telltale shown", [&] { telltales->notifyTelltaleShownSuccess(3); },
         L"CTelltalesManager::notifyTelltaleShownSuccess: no service object, notifyTelltaleShownSuccess(id, 0) not "
         L"sent"},
        {"telltale not shown", [&] { telltales->notifyTelltaleShownFailure(3); },
         L"CTelltalesManager::notifyTelltaleShownFailure: no service object, notifyTelltaleShownFailure(id, 0) not "
         L"sent"},
        {"warning shown", [&] { warnings->notifyWarningShownSuccess(4); },
         L"CWarningsManager::notifyWarningShownSuccess: no service object, notifyWarningShownSuccess(id, 0) not sent"},
        {"warning not shown", [&] { warnings->notifyWarningShownFailure(4); },
         L"CWarningsManager::notifyWarningShownFailure: no service object, notifyWarningShownFailure(id, 0) not sent"},
        {"warning cancelled", [&] { warnings->cancelWarning(4); },
         L"CWarningsManager::cancelWarning: no service object, cancelWarning(id, 0) not sent"},
        {"a setting read", [&] { settings->getSettingString(L"cluLanguage", true); },
         L"CServiceSettingController<Proxy>::_getSetting: no service object, getSetting(key, 0) not sent"},
        {"a setting written", [&] { settings->setSetting(L"cluLanguage", String(L"en"), true); },
         L"CServiceSettingController<Proxy>::_setSetting: no service object, setSetting(key, value, 0) not sent"},
    };
    // Starting the managers must work without a proxy as well; only the operations have something
    // to report.
    drive->initialize();
    telltales->initialize();
    warnings->initialize();
    settings->initialize();
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture encloses a single call, so lines logged by other rows or by the start cannot
        // be mistaken for its own.
        CLog::startCapture();
        c.call();
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        // Exactly one line is expected, and the checks below read entry 0, so a different count
        // ends the test here.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
        EXPECT_EQ(lines[0].tag, L"Tavrel");
        EXPECT_EQ(lines[0].text, c.logged);
    }
    // The managers are stopped in the reverse order of their start, all before the first one is
    // deleted.
    settings->unInitialize();
    warnings->unInitialize();
    telltales->unInitialize();
    drive->unInitialize();
    delete settings;
    delete warnings;
    delete telltales;
    delete drive;
}

} // namespace
