// CWaitObject: one mutex and condition guard the kept notification and the released state.
#include "platform/framework/thread/CWaitObject.h"

#include <chrono>

namespace Tavrel {

CWaitObject::CWaitObject() : m_bSignaled(false), m_bReleased(false) {}

bool CWaitObject::wait(unsigned int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Tested under the lock before sleeping and after each wake-up, so an earlier notify is not
    // missed and a spurious wake-up does not end the wait.
    auto ready = [this] { return m_bSignaled || m_bReleased; };
    if (timeoutMs == 0) {
        m_cond.wait(guard, ready);
    } else if (!m_cond.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    // The notification is tested before the release: one still kept at release time is taken once
    // with true, and later waits return false.
    if (m_bSignaled) {
        m_bSignaled = false;
        return true;
    }
    return false;
}

void CWaitObject::notify()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A flag, not a count: two notifies before a wait release one wait.
        m_bSignaled = true;
    }
    m_cond.notify_one();
}

void CWaitObject::release()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bReleased = true;
    }
    m_cond.notify_all();
}

void CWaitObject::rearm()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A kept notification survives rearm, unlike reset.
    m_bReleased = false;
}

bool CWaitObject::isReleased() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bReleased;
}

void CWaitObject::reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bSignaled = false;
    m_bReleased = false;
}

} // namespace Tavrel
