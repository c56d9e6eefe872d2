// The diagnostic road end to end: an empty result sent by the logic starts the simulated
// service's source-switch sequence, which comes back as the logic's commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/diagnostic/CLogicBaseDiagnostic.h"
#include "platform/framework/base/Memory.h"
#include "tests/simulation/vr/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class DiagnosticRoadTest : public TavrelTest::HostFixture {
};

TEST_F(DiagnosticRoadTest, EmptyResultBringsTwentyOneSourceSwitchCommands)
{
    // Declared before host and thus destroyed after it, so its scope encloses the host's whole
    // lifetime.
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseDiagnostic* logic = CLogicBaseDiagnostic::getInstance();
    ASSERT_NE(logic, nullptr);
    TavrelTest::IdLog events;
    // Reads the logic's current command and parameter as one text. The logic holds just the latest
    // values, so they have to be noted per event to be compared later.
    events.probe = [logic]() { return logic->getCommand().toUTF8() + " " + logic->getParamString(L"Param").toUTF8(); };
    logic->addEventListener(&events);
    pump();

    logic->replyDiagResult(L"done"); // only logged
    // Gives a wrongly started sequence time for two 4 s steps, and leaves 10000 ms on the clock,
    // which the first expected time below includes.
    queue()->advance(10000);
    EXPECT_TRUE(events.ids.empty());

    unsigned int id = logic->replyDiagResult(L"");
    EXPECT_NE(id, 0u);
    // Twenty periods of 4 s yield 21 events, because the closing 127 comes in the same step as 19.
    queue()->advance(20 * 4000);
    ASSERT_EQ(events.ids.size(), 21u);
    // All events share id 0; the commands are told apart by the text and parameter read from the
    // logic.
    EXPECT_EQ(events.ids, std::vector<unsigned int>(21, 0u));
    EXPECT_EQ(events.probes.front(), "requestSwitchSources 0");
    EXPECT_EQ(events.probes[19], "requestSwitchSources 19");
    EXPECT_EQ(events.probes.back(), "requestSwitchSources 127");
    EXPECT_EQ(events.times.front(), 10000ull + 4000ull);
    EXPECT_EQ(logic->getParamUInt(L"Param"), 127u);

    // Unregisters while the host is still up, since logic was obtained from the running host.
    logic->removeEventListener(&events);
    host.shutDown();
    // Checked after shutDown but with host still in scope, so shutDown itself must have released
    // the service.
    EXPECT_EQ(Memory::getLiveCount("CImpSvcDiagnostic"), 0);
}

} // namespace
