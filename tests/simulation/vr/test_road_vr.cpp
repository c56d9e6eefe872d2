// The voice-recognition road end to end: the logic starts recognition through its proxy and the
// framework's queue, the simulated service's status and timed commands come back as the logic's
// events, the logic replies and stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/vr/CLogicBaseVR.h"
#include "platform/framework/base/Memory.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class VRRoadTest : public TavrelTest::HostFixture {
};

TEST_F(VRRoadTest, RecognitionStartsPlaysItsCommandsAndStops)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseVR* logic = CLogicBaseVR::getInstance();
    CAbstSvcBaseVR* proxy = CAbstSvcBaseVR::getInstance();
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(proxy->getImpService(), nullptr);
    TavrelTest::IdLog events;
    events.probe = [logic]() {
        return std::to_string(logic->getVRStatus()) + " " + logic->getCommand().toUTF8() + " " +
               logic->getParamString(L"Param").toUTF8();
    };
    logic->addEventListener(&events);
    pump();
    EXPECT_TRUE(logic->isReady());

    unsigned int start = logic->startVR();
    EXPECT_NE(start, 0u);
    EXPECT_TRUE(events.ids.empty()); // nothing is dispatched inside the call
    pump();
    EXPECT_EQ(events.ids, std::vector<unsigned int>{0});
    EXPECT_EQ(logic->getVRStatus(), 1u);

    queue()->advance(2000);
    ASSERT_EQ(events.ids, (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(events.probes[1], "1 requestNavigation 0");
    unsigned int reply = logic->replyVRCommandResult(L"navigating");
    EXPECT_NE(reply, 0u);
    pump();
    EXPECT_EQ(events.ids.size(), 2u); // the reply is not answered

    queue()->advance(14 * 2000);
    ASSERT_EQ(events.ids.size(), 17u);
    EXPECT_EQ(events.probes[15], "1 requestNavigation 14");
    EXPECT_EQ(events.probes[16], "1 requestNavigation 255");
    EXPECT_EQ(logic->getParamUInt(L"Param"), 255u);

    logic->stopVR();
    pump();
    EXPECT_EQ(events.ids.back(), 0u);
    EXPECT_EQ(logic->getVRStatus(), 2u);
    for (Object* sender : events.senders) {
        EXPECT_EQ(sender, static_cast<Object*>(logic));
    }

    // A run stopped half-way sends nothing more.
    logic->startVR();
    queue()->advance(5000);
    logic->stopVR();
    queue()->advance(60000);
    EXPECT_EQ(events.ids.size(), 18u + 4u); // status 1, commands 0 and 1, status 2
    logic->removeEventListener(&events);
    host.shutDown();
    EXPECT_EQ(Memory::getLiveCount("CImpSvcVR"), 0);
}

} // namespace
