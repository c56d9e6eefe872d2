// The cluster road from the wire: a loopback client sends cluster documents through the
// simulation channel of the started host; the first switches the automatic simulation off, the
// next takes the speed over, and the cluster logic's gauges manager shows it with event 300.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/cluster/CLogicBaseCluster.h"
#include "platform/framework/config/CLogicParser.h"
#include "tests/framework/net/test_socket_package_client.h"
#include "tests/support/ChannelHostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class ClusterChannelTest : public TavrelTest::ChannelHostFixture {
protected:
    void SetUp() override
    {
        ChannelHostFixture::SetUp();
        CLogicParser::getInstance()->loadUserItemsFromText(L"[MIMSEY_CLUSTER]\nauto_simulate_cluster=true\n");
    }
    void TearDown() override
    {
        CLogicParser::getInstance()->clearUserItems();
        ChannelHostFixture::TearDown();
    }
};

TEST_F(ClusterChannelTest, ADocumentFromALoopbackClientTakesTheSpeedOver)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseCluster* logic = CLogicBaseCluster::getInstance();
    ASSERT_NE(logic, nullptr);
    TavrelTest::IdLog events;
    events.probe = [logic]() { return std::to_string(logic->m_objGaugesManager.m_objSpeedometer.m_usSpeed); };
    logic->addEventListener(&events);
    pump();
    // The automatic simulation moves the gauges on the manual clock.
    queue()->advance(2000);
    EXPECT_EQ(logic->m_objGaugesManager.m_objTachometer.m_usEngineSpeed, 1000); // ten steps of 100 rpm
    unsigned int port = boundPort();
    ASSERT_NE(port, 0u);

    {
        TavrelTest::ChannelClient client;
        ASSERT_TRUE(client.connect(port));
        ASSERT_TRUE(client.sendFrame(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>"));
        // The stop sends the reset values: the engine speed drops to 0.
        ASSERT_TRUE(TavrelTest::pumpUntil([&] { return logic->m_objGaugesManager.m_objTachometer.m_usEngineSpeed == 0; }));
        events.ids.clear();
        events.probes.clear();
        ASSERT_TRUE(client.sendFrame(L"<Simulator><SPEEDOMETER Speed=\"88\"/></Simulator>"));
        ASSERT_TRUE(TavrelTest::pumpUntil([&] { return logic->m_objGaugesManager.m_objSpeedometer.m_usSpeed == 88; }));
    }
    // One document, one total info: the speed (300) and the new average (405).
    ASSERT_EQ(events.ids, (std::vector<unsigned int>{300, 405}));
    ASSERT_EQ(events.probes.size(), 2u);
    EXPECT_EQ(events.probes[0], "88");
    EXPECT_FLOAT_EQ(logic->m_objDriveInfoManager.m_objSpeedInfo.m_fAverageSpeed, 88.0f);
    // Taken over: the clock no longer moves the gauges.
    queue()->advance(2000);
    EXPECT_EQ(logic->m_objGaugesManager.m_objSpeedometer.m_usSpeed, 88);

    logic->removeEventListener(&events);
    host.shutDown();
}

// The host's logic.ini gives the simulation its "MIMSEY_CLUSTER" items, for that run only.
TEST_F(ClusterChannelTest, TheHostsConfigurationSwitchesTheSimulationOnForItsRunOnly)
{
    CLogicParser::getInstance()->clearUserItems();
    writeConfig("[MIMSEY_CLUSTER]\nauto_simulate_cluster=true\nspeed_change_step=1000\n");
    {
        TavrelTest::MemoryScope scope;
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        pump();
        queue()->advance(400);
        // Two steps of 1000 rpm.
        EXPECT_EQ(CLogicBaseCluster::getInstance()->m_objGaugesManager.m_objTachometer.m_usEngineSpeed, 2000);
        host.shutDown();
    }
    EXPECT_FALSE(CLogicParser::getInstance()->hasUserItem(L"MIMSEY_CLUSTER", L"auto_simulate_cluster"));
}

} // namespace
