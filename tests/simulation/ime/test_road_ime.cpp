// The input-method road end to end: the logic's calls reach the simulated service through the
// framework's queue with their request ids, and nothing comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/ime/CLogicBaseIME.h"
#include "platform/framework/base/CLog.h"
#include "tests/simulation/vr/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Follows keyboard calls from the input-method logic through proxy and queue to the simulated
// service in a started host. The service gives no answer, so the evidence that a call arrived is
// its log line, which is captured and compared with the request id the logic returned.
class IMERoadTest : public TavrelTest::HostFixture {
};

TEST_F(IMERoadTest, CallsReachTheServiceAndNothingComesBack)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseIME* logic = CLogicBaseIME::getInstance();
    CAbstSvcBaseIME* proxy = CAbstSvcBaseIME::getInstance();
    ASSERT_NE(logic, nullptr);
    TavrelTest::IdLog events, answers;
    logic->addEventListener(&events);
    proxy->addEventListener(&answers);
    pump();
    EXPECT_EQ(answers.ids, std::vector<unsigned int>{EVENT_ID_SERVICE_AVAILABLE});

    // A request for no keyboard is refused in the logic: it returns 0 and leaves the queue empty,
    // so no service call follows.
    EXPECT_EQ(logic->showKeyboard(IME_KEYBOARD_NONE), 0u);
    EXPECT_EQ(queue()->getPendingCount(), 0u);
    CLog::startCapture();
    unsigned int show = logic->showKeyboard(static_cast<EIMEKeyboardType>(1));
    unsigned int hide = logic->hideKeyboard();
    // Runs both queued calls and moves the clock well on, so that a delayed answer would also turn
    // up before the checks.
    queue()->advance(10000);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    std::vector<std::wstring> texts;
    for (const CLog::tagEntry& line : lines) {
        if (line.tag == L"HMIApp") {
            texts.push_back(line.text);
        }
    }
    // The lines must come in call order, each ending in the id its caller got, which shows that
    // the id survives the queue.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"CImpSvcIME::showKeyboard: 1, " + std::to_wstring(show),
                                                L"CImpSvcIME::hideKeyboard: " + std::to_wstring(hide)}));
    // Still the single availability announcement from start-up; neither call added an answer.
    EXPECT_EQ(answers.ids.size(), 1u);
    EXPECT_TRUE(events.ids.empty());
    EXPECT_FALSE(logic->isKeyboardVisible());

    proxy->removeEventListener(&answers);
    logic->removeEventListener(&events);
    host.shutDown();
}

} // namespace
