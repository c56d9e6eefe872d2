// The cursor manager when an allocation fails: a touch whose track cannot be made is not seen
// at all, a timer or message that cannot be made costs only its own report, and no track, timer
// or message is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"
#include "tests/window/WindowTestSupport.h"
#include "window/CCursorManager.h"
#include "window/CScreenTouchServer.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// A report without its speeds: "press 3 (10,20)". A point that could not be kept changes the
// speeds of later reports, not what they report.
std::string withoutSpeed(const std::string& text)
{
    return text.substr(0, text.find(" v("));
}

class CursorNullPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CConfigParser::getInstance()->resetDefaults();
        TouchInfo& touch = CConfigParser::getInstance()->getTouchInfo();
        touch.moveThreshold = 10;
        touch.repeatFirstDelay = 500;
        touch.repeatDelay = 100;
        CTime::useManualClock(1000);
        queue()->clear();
        context.uiWidth = 800;
        context.uiHeight = 480;
        server.m_pListener = &serverListener;
    }
    void TearDown() override
    {
        queue()->clear();
        CTime::useSystemClock();
        CConfigParser::getInstance()->resetDefaults();
    }
    static CMessageQueue* queue() { return CMessageQueue::getInstance(); }

    // Press, a held repeat, a move past the threshold and the release of touch 3, all with the
    // n-th allocation failing (0: none); what the touch listener heard, without speeds.
    std::vector<std::string> touch(unsigned int n, bool& failed)
    {
        CCursorManager manager;
        manager.setOwner(&server, &context);
        manager.m_pListener = &touchListener;
        manager.m_bEnabled = true;
        {
            FailNth fault(n);
            manager.addCursor(3, 10, 20, 0);
            queue()->advance(550);
            manager.updateCursor(3, 40, 20, 0);
            manager.removeCursor(3, 41, 21, 0);
            failed = fault.stop();
        }
        queue()->runUntilIdle();
        EXPECT_FALSE(manager.isExist(3)) << "no track is left";
        manager.unInitialize();
        std::vector<std::string> out;
        for (const std::string& text : touchListener.log.take()) {
            out.push_back(withoutSpeed(text));
        }
        return out;
    }

    RecordingServerListener serverListener;
    RecordingTouchListener touchListener;
    CScreenTouchServer server{7};
    tagScreenContext context;
};

TEST_F(CursorNullPathsTest, EachAllocationThatFailsCostsOnlyWhatItWasFor)
{
    bool failed = false;
    const std::vector<std::string> whole = touch(0, failed);
    ASSERT_EQ(whole, (std::vector<std::string>{"press 3 (10,20)", "move 3 (10,20)", "move 3 (40,20)",
                                               "release 3 (41,21)"}));
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        std::vector<std::string> heard = touch(n, failed);
        // What was heard is the whole run less some reports, in order. A release whose point
        // could not be kept reports the last point kept: the move's.
        std::vector<std::string> stale = whole;
        stale.back() = "release 3 (40,20)";
        auto within = [&heard](const std::vector<std::string>& run) {
            size_t k = 0;
            for (const std::string& report : heard) {
                while (k < run.size() && run[k] != report) {
                    ++k;
                }
                if (k == run.size()) {
                    return false;
                }
                ++k;
            }
            return true;
        };
        EXPECT_TRUE(within(whole) || within(stale)) << ::testing::PrintToString(heard);
        // A touch without its track is not seen at all; any other failure costs one report at
        // most (the timer's costs the hold repeat, a message's its own report).
        EXPECT_TRUE(heard.empty() || heard.size() + 1 >= whole.size()) << heard.size() << " reports heard";
        if (!failed) {
            EXPECT_EQ(heard, whole);
        }
    });
    EXPECT_GE(failures, 5u) << "the track, its points, its node, the timer and each message";
}

} // namespace
