// Recording doubles of the host's listeners for the window tests: touch events as cursors,
// server events as short texts, with bounded waits for events that come from other threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/service/CMessageQueue.h"
#include "window/CScreenTouchServer.h"

namespace TavrelTest {

// Turns callbacks into texts, so a test can compare lists of strings instead of fields. describe
// gives a cursor as "press 1 (10,20) v(0,0) @100", with "?" for a type outside 0 to 3. Each
// listener writes to its own EventLog, which the test empties with take or waits on. Touch
// messages take a longer path: the server listener posts them, and the touch listener hears them
// only when the queue runs.
inline std::string describe(const Tavrel::CCursor& c)
{
    static const char* const types[] = {"press", "move", "release", "none"};
    std::ostringstream text;
    text << (c.m_iType >= 0 && c.m_iType <= 3 ? types[c.m_iType] : "?") << " " << c.m_uiId << " (" << c.m_iX << ","
         << c.m_iY << ") v(" << c.m_iXSpeed << "," << c.m_iYSpeed << ") @" << c.m_uiTimeStamp;
    return text.str();
}

// Keeps a text per event; any thread.
class EventLog {
public:
    void add(const std::string& event)
    {
        {
            // The inner block releases the lock before the notify, so a woken waiter does not at
            // once block on it.
            std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(event);
        }
        m_changed.notify_all();
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> out;
        // The swap empties the log and hands over its events under one lock, so no event is lost
        // or returned twice between two calls.
        out.swap(m_events);
        return out;
    }
    std::vector<std::string> peek()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    // Waits until condition holds for the kept events; false after timeoutMs.
    template <typename Condition>
    bool waitUntil(Condition condition, unsigned int timeoutMs)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The condition is tested before the first sleep, so events already kept count at once. It
        // runs with m_lock held and must not call this log's own methods, which would lock it
        // again.
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return condition(m_events); });
    }
    // Waits until count events are kept; false after timeoutMs.
    bool waitFor(size_t count, unsigned int timeoutMs)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // count is the total kept since the last take, not the number of new events: with 2 kept,
        // waitFor(3, ...) needs one more.
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

// The first word of a text comes from the cursor's type, not from which of the three callbacks
// ran.
class RecordingTouchListener : public Tavrel::IScreenTouchListener {
public:
    void onTouchPress(const Tavrel::CCursor& c) override { log.add(describe(c)); }
    void onTouchMove(const Tavrel::CCursor& c) override { log.add(describe(c)); }
    void onTouchRelease(const Tavrel::CCursor& c) override { log.add(describe(c)); }
    EventLog log;
};

// The host's server listener: touch messages go to the framework queue, which runs and frees
// them; every other call becomes a text.
class RecordingServerListener : public Tavrel::IScreenTouchServerListener {
public:
    void onHardKey(int code, int action) override { log.add("key " + std::to_string(code) + " " + std::to_string(action)); }
    void postTouchMessage(Tavrel::CMsgScreenTouch* message) override
    {
        // Counts the calls, whether or not the queue has run the message yet.
        ++posted;
        Tavrel::CMessageQueue::getInstance()->post(message);
    }
    void onDebugDataRequest(unsigned int a, unsigned int b) override
    {
        log.add("debug " + std::to_string(a) + " " + std::to_string(b));
    }
    void onActivityStateChanged(int state) override { log.add("activity " + std::to_string(state)); }
    void onWindowStateChanged(int state) override { log.add("window " + std::to_string(state)); }
    void onSimulatorFeedbackRequest() override { log.add("feedback"); }
    void onDestroyRequest() override { log.add("destroy"); }
    EventLog log;
    std::atomic<int> posted{0};
};

// These callbacks bring plain arguments and no cursor, so a touch text has neither speed nor time,
// as in "press 1 (5,6)".
class RecordingSimulatorListener : public Tavrel::ISimulatorInputListener {
public:
    void onSimulatorStart() override { log.add("start"); }
    void onSimulatorStop() override { log.add("stop"); }
    void onSimulatorPress(unsigned int id, int x, int y) override { log.add(touch("press", id, x, y)); }
    void onSimulatorMove(unsigned int id, int x, int y) override { log.add(touch("move", id, x, y)); }
    void onSimulatorRelease(unsigned int id, int x, int y) override { log.add(touch("release", id, x, y)); }
    void onSimulatorHardKey(unsigned int code, int status) override
    {
        log.add("key " + std::to_string(code) + " " + std::to_string(status));
    }
    void onSimulatorInputKind0(unsigned int value) override { log.add("kind0 " + std::to_string(value)); }
    void onSimulatorInputKind1(unsigned int value) override { log.add("kind1 " + std::to_string(value)); }
    EventLog log;

private:
    static std::string touch(const char* what, unsigned int id, int x, int y)
    {
        return std::string(what) + " " + std::to_string(id) + " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
};

} // namespace TavrelTest
