// CWaitObject: a latched auto-reset event. A notify given before the wait still releases it;
// release() (used by CThread's stop) wakes every waiter until rearm() or reset().
#pragma once

#include <condition_variable>
#include <mutex>

namespace Tavrel {

// Any thread may call any member.
class CWaitObject {
public:
    CWaitObject();
    CWaitObject(const CWaitObject&) = delete;
    CWaitObject& operator=(const CWaitObject&) = delete;

    // Waits for a notification; timeoutMs 0 waits without limit. True when a notification was
    // taken (it is consumed), false on time-out or when the object is released. The time-out is
    // real time, also under the manual clock.
    bool wait(unsigned int timeoutMs);
    // Keeps one notification for the next wait and wakes one waiter.
    void notify();
    // Wakes every waiter; waits return false at once until rearm() or reset().
    void release();
    void rearm();
    bool isReleased() const;
    // Drops a kept notification and the released state.
    void reset();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_cond;
    bool m_bSignaled;
    bool m_bReleased;
};

} // namespace Tavrel
