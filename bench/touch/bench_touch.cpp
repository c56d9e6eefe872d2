// Touch input: the latency from an event pushed into the input queue to the touch listener's
// call on the framework thread (median and p99 as counters), beside a bare two-thread hop; and
// the cursor manager's throughput for 10 fingers, beside a minimal track table of std types.
#include <benchmark/benchmark.h>

#include <sys/eventfd.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/ndk/CActivityDriver.h"
#include "platform/ndk/NdkStub.h"
#include "window/CScreenTouchServer.h"
#include "window/NativeGlue.h"

using namespace Tavrel;

namespace {

// A steady clock never steps back, so a change of wall time cannot distort the difference between
// two readings.
typedef std::chrono::steady_clock Clock;

// Records when the touch listener ran, and wakes the waiting benchmark.
class Stopwatch {
public:
    void mark()
    {
        {
            // The time and the count change under one lock, so a waiter that sees the new count
            // also reads the time that belongs to it.
            std::lock_guard<std::mutex> guard(m_lock);
            m_at = Clock::now();
            ++m_count;
        }
        // Notifying after the lock is released lets the woken thread take the mutex without
        // blocking on it first.
        m_cond.notify_one();
    }
    // The time of the count-th mark; false when it does not come within a second.
    bool waitFor(unsigned long count, Clock::time_point& at)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The count is tested before sleeping, so a mark made before the call is not missed, and a
        // spurious wake-up goes back to waiting.
        bool ok = m_cond.wait_for(guard, std::chrono::seconds(1), [&] { return m_count >= count; });
        // This is the newest mark, so it is the count-th one only while the caller waits for each
        // mark before causing the next, as both latency loops do.
        at = m_at;
        return ok;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    Clock::time_point m_at;
    unsigned long m_count = 0;
};

class TimedTouchListener : public IScreenTouchListener {
public:
    // The watch is borrowed, so it must outlive the listener.
    explicit TimedTouchListener(Stopwatch* watch) : m_pWatch(watch) {}
    // Press, move and release share one count: the opening press takes mark 1 and the moves follow
    // from 2.
    void onTouchPress(const CCursor&) override { m_pWatch->mark(); }
    void onTouchMove(const CCursor&) override { m_pWatch->mark(); }
    void onTouchRelease(const CCursor&) override { m_pWatch->mark(); }

private:
    Stopwatch* m_pWatch;
};

// The host: touch messages go to the framework queue.
class PostingHost : public IScreenTouchServerListener {
public:
    void onHardKey(int, int) override {}
    void postTouchMessage(CMsgScreenTouch* message) override { CMessageQueue::getInstance()->post(message); }
    void onDebugDataRequest(unsigned int, unsigned int) override {}
    void onActivityStateChanged(int) override {}
    void onWindowStateChanged(int) override {}
    void onSimulatorFeedbackRequest() override {}
    void onDestroyRequest() override {}
};

// The host that runs nothing: the message is freed at once.
class DroppingHost : public PostingHost {
public:
    // Whoever is handed the message owns it; without the delete, messages would pile up for the
    // whole run.
    void postTouchMessage(CMsgScreenTouch* message) override { delete message; }
};

// Sorts the caller's samples in place. An empty set returns early, as there is nothing to index;
// the counters are then absent.
void reportLatencies(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    // For an even number of samples this is the upper of the middle two: index 2 of 4.
    state.counters["median_us"] = micros[micros.size() / 2];
    // 1000 samples give index 990; with 100 or fewer it is the largest sample.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_TouchPath_Latency(benchmark::State& state)
{
    state.SetLabel("ours");
    CLog::setEcho(false);
    Stopwatch watch;
    TimedTouchListener touch(&watch);
    PostingHost host;
    CActivityDriver driver(&process_cmd);
    ANativeWindow* window = ndk::createNativeWindow(800, 480, 0);
    AInputQueue* queue = ndk::createInputQueue();
    CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
    // The two listeners sit at the two ends of the path: host puts the messages on the queue, and
    // touch is called once the framework thread handles them.
    server->m_pListener = &host;
    server->m_screenContext.uiWidth = 800;
    server->m_screenContext.uiHeight = 480;
    server->m_cursorManager.m_pListener = &touch;
    server->m_cursorManager.m_bEnabled = true;
    server->setAndroidApp(driver.getApp());
    driver.postWindow(window);
    if (!server->initialize() || !driver.setInputQueue(queue, 1000)) {
        state.SkipWithError("the touch server did not start");
        return;
    }
    // Started only after the setup has succeeded, so the early return above has no thread to join.
    std::thread framework([] { CMessageQueue::getInstance()->run(); });

    ndk::tagPointer finger = {0, 100.0f, 100.0f};
    // The finger goes down before the loop, so the samples hold moves only and the first touch is
    // not among them.
    ndk::pushInputEvent(queue, ndk::createMotionEvent(AMOTION_EVENT_ACTION_DOWN, &finger, 1));
    unsigned long heard = 1;
    Clock::time_point at;
    watch.waitFor(heard, at);
    std::vector<double> micros;
    for (auto _ : state) {
        // Each move has a new position: x climbs by 1 from 100 to 701, then returns to 100, inside
        // the 800 width.
        finger.x = finger.x > 700.0f ? 100.0f : finger.x + 1.0f;
        // Read before the event is built, so its creation is part of the latency.
        Clock::time_point pushed = Clock::now();
        ndk::pushInputEvent(queue, ndk::createMotionEvent(AMOTION_EVENT_ACTION_MOVE, &finger, 1));
        // One event is in flight at a time, so no sample includes waiting behind an earlier touch.
        if (!watch.waitFor(++heard, at)) {
            state.SkipWithError("a touch was lost");
            break;
        }
        // The end time was taken on the listener's thread, so waking this thread again is not
        // counted in the sample.
        micros.push_back(std::chrono::duration<double, std::micro>(at - pushed).count());
    }
    reportLatencies(state, micros);

    CMessageQueue::getInstance()->quit();
    // The listener and watch are locals that the framework thread uses, so it must have ended
    // before they go out of scope.
    framework.join();
    server->unInitialize();
    CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
    CMessageQueue::getInstance()->clear();
    ndk::deleteInputQueue(queue);
    ANativeWindow_release(window);
}
// This thread mostly sleeps, so CPU time would be tiny and make the library choose far too many
// iterations.
BENCHMARK(BM_TouchPath_Latency)->UseRealTime();

// The floor: an eventfd wakes a polling thread, which hands over to a third thread through a
// mutex and condition, as the input thread hands a message to the framework thread.
void BM_RawHop_Latency(benchmark::State& state)
{
    state.SetLabel("anchor");
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    Stopwatch watch;
    std::mutex lock;
    std::condition_variable cond;
    std::deque<int> items;
    std::atomic<bool> stop(false);
    std::thread input([&] {
        while (!stop.load()) {
            struct pollfd p = {fd, POLLIN, 0};
            // The timeout lets the thread notice stop within about 50 ms without a last event.
            if (poll(&p, 1, 50) > 0) {
                uint64_t value;
                // Reading resets the eventfd counter to zero, so the next poll waits for a new
                // write.
                if (read(fd, &value, sizeof(value)) == sizeof(value)) {
                    std::lock_guard<std::mutex> guard(lock);
                    items.push_back(1);
                    cond.notify_one();
                }
            }
        }
    });
    std::thread framework([&] {
        std::unique_lock<std::mutex> guard(lock);
        while (!stop.load()) {
            // The wait gives up the lock while asleep, letting the input thread push; the timeout
            // again bounds how late stop is seen.
            cond.wait_for(guard, std::chrono::milliseconds(50), [&] { return !items.empty(); });
            while (!items.empty()) {
                items.pop_front();
                watch.mark();
            }
        }
    });
    unsigned long heard = 0;
    Clock::time_point at;
    std::vector<double> micros;
    for (auto _ : state) {
        Clock::time_point pushed = Clock::now();
        uint64_t one = 1;
        ssize_t written = write(fd, &one, sizeof(one));
        (void)written;
        if (!watch.waitFor(++heard, at)) {
            state.SkipWithError("a wake-up was lost");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(at - pushed).count());
    }
    reportLatencies(state, micros);
    stop = true;
    input.join();
    framework.join();
    // Closed only after the join, since the input thread polls this descriptor until it ends.
    close(fd);
}
BENCHMARK(BM_RawHop_Latency)->UseRealTime();

// Ten fingers moving: every iteration moves each of them once.
void BM_CursorManager_Throughput(benchmark::State& state)
{
    state.SetLabel("ours");
    const unsigned int fingers = static_cast<unsigned int>(state.range(0));
    DroppingHost host;
    // A local owner that is never initialized: the loop calls its cursor manager directly, with no
    // input queue or second thread.
    CScreenTouchServer owner(3);
    owner.m_pListener = &host;
    owner.m_screenContext.uiWidth = 800;
    owner.m_screenContext.uiHeight = 480;
    CCursorManager& manager = owner.m_cursorManager;
    manager.setOwner(&owner, &owner.m_screenContext);
    manager.m_bEnabled = true;
    for (unsigned int id = 0; id < fingers; ++id) {
        manager.addCursor(id, 10 * static_cast<int>(id), 100, 1);
    }
    unsigned int time = 1;
    int x = 0;
    for (auto _ : state) {
        ++time;
        // x cycles through 200 values from 0 to 597, so even the tenth finger stays below the 800
        // width.
        x = (x + 3) % 600;
        for (unsigned int id = 0; id < fingers; ++id) {
            manager.updateCursor(id, x + static_cast<int>(id), 200, time);
        }
    }
    for (unsigned int id = 0; id < fingers; ++id) {
        manager.removeCursor(id, time);
    }
    // An item is one finger's move, so ten fingers make ten items per iteration.
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(BM_CursorManager_Throughput)->Arg(10);

// The same work with std types and no lock, logging or framework memory manager.
void BM_StdTracks_Throughput(benchmark::State& state)
{
    state.SetLabel("floor");
    struct Point {
        short x, y;
        unsigned int time;
    };
    struct Track {
        std::deque<Point> points;
        int xSpeed = 0, ySpeed = 0;
    };
    struct Event {
        unsigned int id;
        int x, y, xs, ys, type;
        unsigned int time;
    };
    const unsigned int fingers = static_cast<unsigned int>(state.range(0));
    std::map<unsigned int, Track> tracks;
    for (unsigned int id = 0; id < fingers; ++id) {
        tracks[id].points.push_back(Point{static_cast<short>(10 * id), 100, 1});
    }
    unsigned int time = 1;
    int x = 0;
    for (auto _ : state) {
        ++time;
        x = (x + 3) % 600;
        for (unsigned int id = 0; id < fingers; ++id) {
            Track& track = tracks[id];
            track.points.push_back(Point{static_cast<short>(x + static_cast<int>(id)), 200, time});
            // Keeps at most 100 points, and drops those over 100 time units old while more than
            // two remain. Time advances by 1 per iteration, so here the count limit acts first:
            // 100 points span 99 units.
            while (track.points.size() > 100 || (track.points.size() > 2 && time - track.points.front().time > 100)) {
                track.points.pop_front();
            }
            const Point& a = track.points.front();
            const Point& b = track.points.back();
            unsigned int dt = b.time - a.time;
            // Two points of the same time would divide by zero; the track then keeps its former
            // speed.
            if (dt != 0) {
                // Distance per 1000 time units, without direction and capped at 5000. A full
                // window with no wrap of x moves 297 in 99 units, giving 3000; finger 9's first
                // step, from 90 to 12 in one unit, gives 78000 and is capped.
                track.xSpeed = static_cast<int>(std::min(5000u, static_cast<unsigned int>(std::abs(b.x - a.x)) * 1000u / dt));
                track.ySpeed = static_cast<int>(std::min(5000u, static_cast<unsigned int>(std::abs(b.y - a.y)) * 1000u / dt));
            }
            Event* event = new Event{id, b.x, b.y, track.xSpeed, track.ySpeed, 1, time};
            // Makes the event count as used, so the compiler cannot drop the allocation and its
            // delete.
            benchmark::DoNotOptimize(event);
            delete event;
        }
    }
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(BM_StdTracks_Throughput)->Arg(10);

} // namespace

BENCHMARK_MAIN();
