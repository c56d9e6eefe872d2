// CTimer on the manual clock: long delays in no time, missed ticks, changes inside a tick,
// cancellation, and callbacks that never wait for another thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/CWaitObject.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Runs CTimer against the manual clock and compares what its listener heard with an expected list
// of strings. The fixture sets the clock to 0 and empties the message queue; a test then starts
// timers and moves time. queue()->advance moves the clock and delivers ticks at their deadlines,
// whereas CTime::sleep only lets them fall due until runUntilIdle delivers them. TraceListener
// stamps each call with the tick count at delivery, so the trace shows both order and time.
// Listeners are passed by pointer and must outlive the timer's last callback.
typedef std::vector<std::string> Trace;

// Traces "name:tick@ms" and "name:complete@ms"; may act on a given tick.
class TraceListener : public ITimerListener {
public:
    TraceListener(Trace* trace, const std::string& name) : m_pTrace(trace), m_name(name) {}
    void onTimer(const CTimer* timer, unsigned int tick) override
    {
        lastTimer = timer;
        m_pTrace->push_back(m_name + ":" + std::to_string(tick) + "@" + std::to_string(CTime::getTickCount()));
        // Runs after the trace entry is written, and nothing below touches the timer, so the
        // action may delete it.
        if (action && tick == actOn) {
            action();
        }
    }
    void onTimerComplete(const CTimer*) override
    {
        m_pTrace->push_back(m_name + ":complete@" + std::to_string(CTime::getTickCount()));
    }
    // Ticks count from 1, so 0 matches none of them.
    unsigned int actOn = 0;
    std::function<void()> action;
    const CTimer* lastTimer = NULL;

private:
    Trace* m_pTrace;
    std::string m_name;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTime::useManualClock(0);
        queue()->clear();
    }
    void TearDown() override
    {
        // Empties the queue while the manual clock still runs, so no tick of this test is left for
        // the next one.
        queue()->clear();
        CTime::useSystemClock();
    }
    static CMessageQueue* queue() { return CMessageQueue::getInstance(); }
    Trace trace;
};

} // namespace

TEST_F(TimerTest, A180SecondTimerFiresOnceAtItsDeadlineAndCompletes)
{
    // Declared first and therefore destroyed last, after the timer and the listener are gone.
    MemoryScope scope;
    TraceListener listener(&trace, "t");
    CTimer timer(180000, 1);
    timer.setListener(&listener);
    timer.start();
    // One millisecond short of the deadline: nothing may fire yet.
    queue()->advance(179999);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(timer.isRunning());
    queue()->advance(1);
    EXPECT_EQ(trace, (Trace{"t:1@180000", "t:complete@180000"}));
    EXPECT_EQ(listener.lastTimer, &timer);
    EXPECT_FALSE(timer.isRunning());
    queue()->advance(500000);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TimerTest, RepeatCountsTickFromOneAndZeroRepeatsUntilStopped)
{
    struct Case {
        const char* name;
        unsigned int repeat;
        Trace expected;
        bool runningAfter;
    };
    const Case cases[] = {
        {"three ticks", 3, {"t:1@100", "t:2@200", "t:3@300", "t:complete@300"}, false},
        {"until stopped", 0, {"t:1@100", "t:2@200", "t:3@300", "t:4@400", "t:5@500"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // SetUp runs once for both cases. Without this the second case would start at 550 and its
        // stamps would not match.
        CTime::useManualClock(0);
        TraceListener listener(&trace, "t");
        CTimer timer;
        timer.setDelay(100);
        timer.setRepeatCount(c.repeat);
        timer.setListener(&listener);
        timer.start();
        // Ends between the fifth deadline (500) and the sixth (600), so an endless timer shows
        // exactly five ticks.
        queue()->advance(550);
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(timer.isRunning(), c.runningAfter);
        // The completion entry is not a tick: four entries less one give 3 for the finite case,
        // while the endless case counts all 5.
        EXPECT_EQ(timer.getTicks(), static_cast<unsigned int>(c.expected.size() - (c.runningAfter ? 0 : 1)));
    }
}

TEST_F(TimerTest, TimersInterleaveByDeadlineWhenTheClockIsAdvanced)
{
    TraceListener a(&trace, "a"), b(&trace, "b");
    CTimer ta(100), tb(250);
    ta.setListener(&a);
    tb.setListener(&b);
    ta.start();
    tb.start();
    // The second deadline of b is 500, so b appears once, between the ticks of a at 200 and 300.
    queue()->advance(450);
    EXPECT_EQ(trace, (Trace{"a:1@100", "a:2@200", "b:1@250", "a:3@300", "a:4@400"}));
}

TEST_F(TimerTest, MissedTicksFireOnceEachInOrderAndTheScheduleIsKept)
{
    TraceListener listener(&trace, "t");
    CTimer timer(100);
    timer.setListener(&listener);
    timer.start();
    CTime::sleep(350); // a busy stretch on the framework thread: three periods pass
    // Delivers what is due without moving the clock, which is why all three ticks carry the stamp
    // 350.
    queue()->runUntilIdle();
    EXPECT_EQ(trace, (Trace{"t:1@350", "t:2@350", "t:3@350"}));
    // The next deadline counts from the schedule (400), not from the late firing (450).
    queue()->advance(49);
    EXPECT_EQ(trace.size(), 3u);
    queue()->advance(1);
    EXPECT_EQ(trace.back(), "t:4@400");
}

TEST_F(TimerTest, ChangesInsideATickApplyAsStated)
{
    // A timer of delay 100 and repeat 5; at tick 2 its listener changes it.
    struct Case {
        const char* name;
        // Takes the pointer by reference so that the destroy case can set the test's own pointer
        // to NULL.
        std::function<void(CTimer*&)> change;
        Trace expected;
    };
    // Tick 2 comes at 200, so a delay of 300 set there puts tick 3 at 500. Starting or resetting
    // there counts from 1 again at 300, and the repeat count of 1 makes that tick the last.
    // Stopping or destroying gives no completion entry, and without a listener the rest goes
    // unheard.
    const Case cases[] = {
        {"stop", [](CTimer*& t) { t->stop(); }, {"t:1@100", "t:2@200"}},
        {"longer delay for the next time", [](CTimer*& t) { t->setDelay(300); },
         {"t:1@100", "t:2@200", "t:3@500", "t:4@800", "t:5@1100", "t:complete@1100"}},
        {"restart", [](CTimer*& t) { t->start(); t->setRepeatCount(1); }, {"t:1@100", "t:2@200", "t:1@300", "t:complete@300"}},
        {"reset", [](CTimer*& t) { t->reset(); t->setRepeatCount(1); }, {"t:1@100", "t:2@200", "t:1@300", "t:complete@300"}},
        {"destroy", [](CTimer*& t) { delete t; t = NULL; }, {"t:1@100", "t:2@200"}},
        {"clear the listener", [](CTimer*& t) { t->setListener(NULL); }, {"t:1@100", "t:2@200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        trace.clear();
        CTime::useManualClock(0);
        TraceListener listener(&trace, "t");
        CTimer* timer = new CTimer(100, 5);
        timer->setListener(&listener);
        listener.actOn = 2;
        listener.action = [&] { c.change(timer); };
        timer->start();
        // Well past 1100, the latest expected entry, so a stray later tick would show up in the
        // trace.
        queue()->advance(2000);
        EXPECT_EQ(trace, c.expected);
        // After the destroy case the pointer is NULL and this does nothing.
        delete timer;
    }
}

TEST_F(TimerTest, StopAndResetNeverCallOnTimerComplete)
{
    TraceListener listener(&trace, "t");
    CTimer timer(100, 2);
    timer.setListener(&listener);
    timer.start();
    queue()->advance(150);
    timer.reset(); // restarts from zero at 150
    queue()->advance(100);
    EXPECT_EQ(trace, (Trace{"t:1@100", "t:1@250"}));
    // Stops before the second and last tick, due at 350, so completion is never reached.
    timer.stop();
    queue()->advance(1000);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_FALSE(timer.isRunning());
    timer.reset(); // stopped: only the count goes
    EXPECT_EQ(timer.getTicks(), 0u);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerTest, DestroyingATimerCancelsItsQueuedTick)
{
    MemoryScope scope;
    TraceListener listener(&trace, "t");
    // Compared as a difference, so timers alive elsewhere in the process do not matter.
    long before = Memory::getLiveCount("CTimer");
    CTimer* timer = new CTimer(100);
    EXPECT_EQ(Memory::getLiveCount("CTimer"), before + 1);
    timer->setListener(&listener);
    timer->start();
    // Reaches the deadline without delivering, which leaves the tick in the queue for the delete
    // below to cancel.
    CTime::sleep(100);
    EXPECT_EQ(queue()->getPendingCount(), 1u); // the tick is queued
    delete timer;
    queue()->runUntilIdle();
    EXPECT_TRUE(trace.empty());
}

TEST_F(TimerTest, ARunningTimerKeepsItsRemainingTimeAcrossAClockSwitch)
{
    TraceListener listener(&trace, "t");
    CTimer timer(1000, 1);
    timer.setListener(&listener);
    timer.start();
    queue()->advance(400);
    // At 400 of 1000 the timer has 600 left; on the new clock that makes the deadline 10600.
    CTime::useManualClock(10000);
    queue()->advance(599);
    EXPECT_TRUE(trace.empty());
    queue()->advance(1);
    EXPECT_EQ(trace, (Trace{"t:1@10600", "t:complete@10600"}));
}

TEST_F(TimerTest, StopAndDeleteFromAnotherThreadNeverWaitForTheRunningCallback)
{
    MemoryScope scope;
    CTimer* timer = new CTimer(100);
    CWaitObject stoppedElsewhere;
    std::thread other;
    struct Blocking : public ITimerListener {
        std::function<void()> onTick;
        void onTimer(const CTimer*, unsigned int) override { onTick(); }
        void onTimerComplete(const CTimer*) override {}
    } listener;
    unsigned int ticks = 0;
    bool otherFinished = false;
    listener.onTick = [&] {
        ++ticks;
        // While this callback runs, another thread stops and deletes the timer; it must not
        // wait for this callback to end.
        other = std::thread([&] {
            timer->stop();
            delete timer;
            stoppedElsewhere.notify();
        });
        // The wait is bounded: if stop or delete blocked on this callback, the flag would stay
        // false and the test would fail instead of hanging.
        otherFinished = stoppedElsewhere.wait(10000);
    };
    timer->setListener(&listener);
    timer->start();
    // Time for ten ticks, but the timer is deleted during the first.
    queue()->advance(1000);
    // The thread uses locals of this test, so it must end before they are destroyed.
    other.join();
    EXPECT_TRUE(otherFinished);
    EXPECT_EQ(ticks, 1u);
}
