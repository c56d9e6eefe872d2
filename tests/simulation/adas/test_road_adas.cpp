// Driver assistance's road end to end on tavrel-sim's own configuration: the simulated service's
// start-up announcement reaches the managers, and the reverse gear, injected on the proxy as the
// service would send it, brings the reversing camera through the HMI state's camera mode and
// takes it away again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/adas/CLogicBaseADAS.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using Ids = std::vector<unsigned int>;

class ADASRoadTest : public TavrelTest::HostFixture {
protected:
    // Hands over the ids logged since the last call and empties the log, so each expectation
    // covers only the step just before it.
    Ids take(TavrelTest::IdLog& log)
    {
        Ids out;
        out.swap(log.ids);
        log.probes.clear();
        return out;
    }
};

TEST_F(ADASRoadTest, ReverseGearBringsTheReversingCameraAndTakesItAway)
{
    // Declared first so that it is destroyed last, after the host and both event logs have gone.
    TavrelTest::MemoryScope scope;
    useShippedConfig();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseADAS* adas = CLogicBaseADAS::getInstance();
    CLogicBaseHMIState* hmi = CLogicBaseHMIState::getInstance();
    CLogicBaseLayerController* layers = CLogicBaseLayerController::getInstance();
    ASSERT_NE(adas, nullptr);
    ASSERT_NE(hmi, nullptr);
    ASSERT_NE(layers, nullptr);
    TavrelTest::IdLog events;
    TavrelTest::IdLog switches;
    adas->addEventListener(&events);
    hmi->addEventListener(&switches);

    // The device type reaches the car status manager in this pump without raising an event, hence
    // the empty list.
    pump();
    EXPECT_EQ(adas->m_objCarStatusManager.m_uiDeviceType, 1u);
    EXPECT_EQ(take(events), Ids{});
    // Three seconds on the manual clock bring the delayed half of the announcement: event 9 first,
    // then one event 1 for each of the four radars.
    queue()->advance(3000);
    EXPECT_EQ(take(events), (Ids{9, 1, 1, 1, 1}));
    ASSERT_EQ(adas->m_objRadarManager.getRadarSize(), 4u);
    ASSERT_NE(adas->m_objRadarManager.getRadarByID(2), nullptr);
    EXPECT_EQ(adas->m_objRadarManager.getRadarByID(2)->m_iDistance, 10);
    EXPECT_EQ(adas->m_objAVMManager.getCameraCount(), 4u);

    CAbstSvcBaseADAS::getInstance()->dispatchSignal(ADAS_SIG_REVERSE_GEAR, new CData_Sig_reverseGear(true));
    pump();
    EXPECT_EQ(take(events), Ids{0});
    ASSERT_TRUE(adas->m_objCarStatusManager.isReverseGear());
    unsigned int camera = hmi->m_objConfig.getStateIDByName(L"camera");
    ASSERT_NE(camera, 0u);
    hmi->enterState(camera, NULL);
    pump();
    EXPECT_FALSE(hmi->isSwitching());
    // Only the last switch event is checked, so the steps before the closing 1 are left open.
    ASSERT_FALSE(switches.ids.empty());
    EXPECT_EQ(switches.ids.back(), 1u);
    CDataLayer* layer = layers->getLayerByName(L"camera");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->m_bRequested);

    CRVCManager& rvc = adas->m_objRVCManager;
    EXPECT_NE(rvc.enter(), 0u);
    // Both lines are asked for, but the service answers with a single line record. One event 3
    // follows, TYPE_2 becomes shown and TYPE_1 stays at NONE.
    rvc.showGuidline(GUIDLINE_TYPE_BOTH);
    pump();
    EXPECT_EQ(take(events), Ids{3});
    EXPECT_EQ(rvc.getGuidLineState(GUIDLINE_TYPE_2), GUIDLINE_STATE_SHOW);
    EXPECT_EQ(rvc.getGuidLineState(GUIDLINE_TYPE_1), GUIDLINE_STATE_NONE);
    CAbstSvcBaseADAS::getInstance()->dispatchSignal(ADAS_SIG_RADAR_DISTANCE, new CData_Sig_radarDistance(2, 30));
    pump();
    EXPECT_EQ(take(events), Ids{1});

    // Dropping the gear clears the flag and raises event 0, nothing more. The guide line and the
    // camera are still up and are taken down by the calls below.
    CAbstSvcBaseADAS::getInstance()->dispatchSignal(ADAS_SIG_REVERSE_GEAR, new CData_Sig_reverseGear(false));
    pump();
    EXPECT_EQ(take(events), Ids{0});
    EXPECT_FALSE(adas->m_objCarStatusManager.isReverseGear());
    rvc.hideGuidline(GUIDLINE_TYPE_BOTH);
    rvc.m_objCamera.close();
    rvc.leave();
    // Emptied so that the closing 1 expected below can only come from leaving the state, not from
    // entering it.
    switches.ids.clear();
    hmi->leaveState(camera);
    pump();
    // The calls since the last pump are answered together in call order: 3 for the hidden line,
    // then 4 for the closed camera. Leaving adds no event.
    EXPECT_EQ(take(events), (Ids{3, 4}));
    EXPECT_EQ(rvc.m_objCamera.m_uiState, 2u);
    EXPECT_FALSE(hmi->isSwitching());
    ASSERT_FALSE(switches.ids.empty());
    EXPECT_EQ(switches.ids.back(), 1u);
    EXPECT_FALSE(layer->m_bRequested);

    // The logs are locals, so they are unhooked while the logics still exist, before the host
    // shuts down.
    adas->removeEventListener(&events);
    hmi->removeEventListener(&switches);
    host.shutDown();
}

} // namespace
