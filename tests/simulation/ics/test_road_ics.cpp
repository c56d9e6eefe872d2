// The ICS road end to end: a simulator document handed to the simulated service's listener part
// comes back as the ICS logic's key event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/ics/CLogicBaseICS.h"
#include "platform/framework/config/CSXMLParser.h"
#include "simulation/framework/ISimulatorListener.h"
#include "tests/simulation/vr/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Runs a key document through a started host without the network channel: the parsed root goes
// straight to the simulated ICS service, whose signal passes through the proxy to the ICS logic.
// The queue lies in between, so the logic's events show up only after a pump.
class ICSRoadTest : public TavrelTest::HostFixture {
};

TEST_F(ICSRoadTest, SimulatorInputBecomesTheLogicsKeyEvent)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseICS* logic = CLogicBaseICS::getInstance();
    ASSERT_NE(logic, nullptr);
    // The proxy hands out its implementation as a service, so the listener side of the same object
    // is reached by a cast.
    ISimulatorListener* listener = dynamic_cast<ISimulatorListener*>(CAbstSvcBaseICS::getInstance()->getImpService());
    ASSERT_NE(listener, nullptr);
    TavrelTest::IdLog events;
    events.probe = [logic]() { return std::to_string(logic->getKeyCode()) + "/" + std::to_string(logic->getKeyStatus()); };
    logic->addEventListener(&events);
    pump();

    CSXMLParser document;
    ASSERT_TRUE(document.parseFromString(L"<Simulator><ICS KeyCode=\"12\" KeyStatus=\"-1\"/></Simulator>"));
    listener->onSimulatorInput(document.getRootNode());
    // The same key twice on purpose: repeats are not merged, so two events with 12/-1 are
    // expected.
    listener->onSimulatorInput(document.getRootNode());
    EXPECT_TRUE(events.ids.empty()); // delivered by the loop
    pump();
    EXPECT_EQ(events.ids, (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(events.probes, (std::vector<std::string>{"12/-1", "12/-1"}));

    logic->removeEventListener(&events);
    host.shutDown();
}

} // namespace
