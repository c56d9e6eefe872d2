// CThread, CWaitObject and CSyncObject: latched notifications, stops that release a waiting
// run, and threads started again after a stop. Every wait here has a time-out.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/framework/thread/CSyncObject.h"
#include "platform/framework/thread/CThread.h"
#include "platform/framework/thread/CWaitObject.h"

using namespace Tavrel;

namespace {

// A worker in the copy service's shape: each run waits on the thread's wait object, counts
// the notifications it gets and ends when a stop is asked.
class WaitingWorker : public CThread {
public:
    ~WaitingWorker() override { stop(); }
    std::atomic<int> runs{0};
    std::atomic<int> notifications{0};
    std::string systemName;
    CWaitObject started;

protected:
    void run() override
    {
        char name[16] = {0};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        systemName = name;
        ++runs;
        started.notify();
        while (!isStopRequested()) {
            if (getWaitObject().wait(0)) {
                ++notifications;
            }
        }
    }
};

// Runs stop() on a helper thread so that a stop which fails to release the worker fails the
// test instead of hanging it.
bool stopWithin(CThread& thread, unsigned int ms)
{
    CWaitObject done;
    std::thread stopper([&] {
        thread.stop();
        done.notify();
    });
    bool stopped = done.wait(ms);
    if (!stopped) {
        thread.getWaitObject().notify(); // let the broken wait go so the helper can end
    }
    stopper.join();
    return stopped;
}

} // namespace

TEST(WaitObject, KeepsOneNotificationGivenBeforeTheWait)
{
    CWaitObject object;
    object.notify();
    object.notify(); // auto-reset: still one
    EXPECT_TRUE(object.wait(5000));
    EXPECT_FALSE(object.wait(1));
    object.notify();
    object.reset();
    EXPECT_FALSE(object.wait(1));

    std::thread notifier([&] { object.notify(); });
    EXPECT_TRUE(object.wait(5000));
    notifier.join();
}

TEST(WaitObject, ReleaseWakesAWaiterUntilRearmed)
{
    CWaitObject object;
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = !object.wait(0); });
    object.release();
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(object.wait(0)) << "released: returns at once";
    object.rearm();
    object.notify();
    EXPECT_TRUE(object.wait(5000));
}

TEST(Thread, StopReleasesAWaitingRunAndTheThreadStartsAgain)
{
    WaitingWorker worker;
    worker.setThreadName(L"ImageThumbnail");
    worker.setThreadAttribute(-5);
    EXPECT_FALSE(worker.isRunning());

    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(worker.started.wait(5000));
    EXPECT_TRUE(worker.isRunning());
    EXPECT_FALSE(worker.start()) << "a second start while running";
    worker.getWaitObject().notify();
    ASSERT_TRUE(stopWithin(worker, 5000));
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.isStopRequested());

    // The second run starts with no stop request and a wait object that waits again.
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(worker.started.wait(5000));
    EXPECT_FALSE(worker.isStopRequested());
    EXPECT_TRUE(worker.isRunning());
    ASSERT_TRUE(stopWithin(worker, 5000));
    EXPECT_EQ(worker.runs.load(), 2);
    EXPECT_EQ(worker.systemName, "ImageThumbnail");
    EXPECT_EQ(worker.getThreadAttribute(), -5);
}

TEST(Thread, StartAfterPrepareStopJoinsTheStoppingRunFirst)
{
    WaitingWorker worker;
    worker.setThreadName(L"MediaCopy");
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(worker.started.wait(5000));
    worker.prepareStop();
    ASSERT_TRUE(worker.start()); // joins the old run, then starts a new one
    ASSERT_TRUE(worker.started.wait(5000));
    EXPECT_EQ(worker.runs.load(), 2);
    EXPECT_TRUE(stopWithin(worker, 5000));
}

TEST(SyncObject, AutoSyncHoldsTheLockForItsScope)
{
    CSyncObject sync;
    std::atomic<bool> gotIt{true};
    {
        CAutoSync guard(sync);
        std::thread other([&] { gotIt = sync.tryLock(); });
        other.join();
        EXPECT_FALSE(gotIt);
    }
    std::thread other([&] {
        gotIt = sync.tryLock();
        if (gotIt) {
            sync.unlock();
        }
    });
    other.join();
    EXPECT_TRUE(gotIt);
}
