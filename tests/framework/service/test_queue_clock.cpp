// The queue's clock on the real clock: a tick that fell due before a post from the framework
// thread runs before it, however long the item that posts it; one that has not stays behind it;
// and after an item switches between the manual and the system clock, only the new clock counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/service/CBaseMessage.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "platform/framework/thread/CTimer.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Trace;

Trace g_clockTrace;

struct Step : public CBaseMessage {
    explicit Step(std::function<void()> r) : run(std::move(r)) {}
    void handleMessage() override { run(); }
    std::function<void()> run;
    TAVREL_DECLARE_ALLOCATOR("TestClockStep")
};

struct NamedTicks : public ITimerListener {
    explicit NamedTicks(const char* n) : name(n) {}
    void onTimer(const CTimer*, unsigned int) override { g_clockTrace.push_back(name); }
    void onTimerComplete(const CTimer*) override {}
    std::string name;
};

// Where an entry stands in the trace; the trace's size when it is not there.
size_t positionOf(const std::string& entry)
{
    return static_cast<size_t>(std::find(g_clockTrace.begin(), g_clockTrace.end(), entry) - g_clockTrace.begin());
}

class QueueClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTime::useSystemClock();
        queue()->clear();
        g_clockTrace.clear();
    }
    void TearDown() override
    {
        queue()->clear();
        CTime::useSystemClock();
    }
    static CMessageQueue* queue() { return CMessageQueue::getInstance(); }
};

} // namespace

// An item starts a one-shot timer, works for a while and posts "posted". The tick must come
// before the post when its deadline had passed when the post was made, and after it when the
// deadline was still ahead; only a deadline within a millisecond of the post may go either way.
// Another timer is due when the item's turn starts, so the turn has read the clock: a reading
// the post must not take for its own.
TEST_F(QueueClockTest, ATickDueBeforeAPostFromALongItemRunsFirst)
{
    struct Case {
        const char* name;
        unsigned int delayMs;
        unsigned int workMs;
        bool waitForTick;
    };
    const Case cases[] = {
        {"due during the item", 2, 40, true},
        {"due just after the post, inside the coarse clock's margin", 3, 0, true},
        {"far beyond the item, outside the margin", 2000, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        g_clockTrace.clear();
        NamedTicks ticks("tick"), turnTicks("turn");
        CTimer timer(c.delayMs, 1), turnTimer(0, 1);
        timer.setListener(&ticks);
        turnTimer.setListener(&turnTicks);
        unsigned long long startedFrom = 0, startedTo = 0, postedFrom = 0, postedTo = 0;
        // The timer starts inside the item: its deadline is after the turn's reading.
        queue()->post(new Step([&] {
            g_clockTrace.push_back("item");
            startedFrom = CTime::getClockMs();
            timer.start();
            startedTo = CTime::getClockMs();
            std::this_thread::sleep_for(std::chrono::milliseconds(c.workMs));
            postedFrom = CTime::getClockMs();
            CMessageQueue::getInstance()->post(new Step([] { g_clockTrace.push_back("posted"); }));
            postedTo = CTime::getClockMs();
        }));
        turnTimer.start(); // after the post, so that the item comes first
        queue()->runUntilIdle();
        const auto waitEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (c.waitForTick && positionOf("tick") == g_clockTrace.size() && std::chrono::steady_clock::now() < waitEnd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            queue()->runUntilIdle();
        }
        timer.stop();

        ASSERT_FALSE(g_clockTrace.empty());
        EXPECT_EQ(g_clockTrace[0], "item");
        ASSERT_LT(positionOf("posted"), g_clockTrace.size());
        const bool dueBeforePost = startedTo + c.delayMs <= postedFrom;
        const bool aheadOfPost = startedFrom + c.delayMs > postedTo;
        if (dueBeforePost) {
            EXPECT_LT(positionOf("tick"), positionOf("posted")) << "the post jumped a tick that was due";
        } else if (aheadOfPost) {
            EXPECT_GT(positionOf("tick"), positionOf("posted")) << "a tick ran before its deadline";
        }
        if (c.workMs > c.delayMs) {
            EXPECT_TRUE(dueBeforePost);
        }
        if (!c.waitForTick) {
            EXPECT_TRUE(aheadOfPost);
            EXPECT_EQ(g_clockTrace, (Trace{"item", "turn", "posted"}));
        }
    }
}

// An item switches the clock, then posts. The deadlines move to the new clock with their
// remaining time, and whether a tick is due is judged on the new clock alone.
TEST_F(QueueClockTest, AfterAnItemSwitchesTheClockOnlyTheNewClockDecidesWhatIsDue)
{
    const unsigned long long kFarStart = 1000000000000ull; // far from any reading of the system clock
    MemoryScope scope;

    {
        SCOPED_TRACE("from the manual clock far ahead to the system clock");
        g_clockTrace.clear();
        CTime::useManualClock(kFarStart);
        NamedTicks farTicks("far"), nearTicks("near");
        CTimer farTimer(60000, 1), nearTimer(1, 1);
        farTimer.setListener(&farTicks);
        nearTimer.setListener(&nearTicks);
        farTimer.start();
        queue()->post(new Step([&] {
            g_clockTrace.push_back("item");
            CTime::useSystemClock();
            nearTimer.start();
            CMessageQueue::getInstance()->post(new Step([] { g_clockTrace.push_back("posted"); }));
        }));
        queue()->runUntilIdle();
        EXPECT_EQ(positionOf("far"), g_clockTrace.size()) << "a tick a minute ahead ran";
        EXPECT_LT(positionOf("posted"), g_clockTrace.size());
        farTimer.stop();
        nearTimer.stop();
    }
    {
        SCOPED_TRACE("from the system clock to the manual clock far ahead");
        g_clockTrace.clear();
        CTime::useSystemClock();
        NamedTicks earlyTicks("early"), manualTicks("manual");
        CTimer earlyTimer(5, 1), manualTimer(5, 1);
        earlyTimer.setListener(&earlyTicks);
        manualTimer.setListener(&manualTicks);
        earlyTimer.start(); // near when the turn starts: the turn reads the system clock
        queue()->post(new Step([&] {
            g_clockTrace.push_back("item");
            CTime::useManualClock(kFarStart);
            manualTimer.start();
            CTime::advanceClock(10); // both deadlines are behind the manual clock now
            CMessageQueue::getInstance()->post(new Step([] { g_clockTrace.push_back("posted"); }));
        }));
        queue()->runUntilIdle();
        ASSERT_LT(positionOf("posted"), g_clockTrace.size());
        EXPECT_LT(positionOf("early"), positionOf("posted"));
        EXPECT_LT(positionOf("manual"), positionOf("posted"));
        CTime::useSystemClock();
    }
}
