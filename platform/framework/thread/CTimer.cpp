// CTimer: a handle on its state in the message queue, which runs the ticks.
#include "platform/framework/thread/CTimer.h"

#include "platform/framework/service/CMessageQueue.h"

namespace Tavrel {

// The object keeps only the id the queue returns, and the other methods pass that id back. Delay
// and repeat count start at 0, to be set before start.
CTimer::CTimer() : m_ullId(CMessageQueue::getInstance()->timerCreate(this, 0, 0)) {}

CTimer::CTimer(unsigned int delayMs, unsigned int repeatCount)
    : m_ullId(CMessageQueue::getInstance()->timerCreate(this, delayMs, repeatCount))
{
}

CTimer::~CTimer()
{
    // Ends the queue's state for this id. Copying is deleted because two handles with one id would
    // both destroy it.
    CMessageQueue::getInstance()->timerDestroy(m_ullId);
}

void CTimer::setListener(ITimerListener* listener)
{
    CMessageQueue::getInstance()->timerSetListener(m_ullId, listener);
}

ITimerListener* CTimer::getListener() const
{
    return CMessageQueue::getInstance()->timerGetListener(m_ullId);
}

void CTimer::setDelay(unsigned int ms)
{
    // Delay, repeat count, running flag and tick count share one setter and getter pair in the
    // queue, selected by the TIMER_ constant.
    CMessageQueue::getInstance()->timerSetValue(m_ullId, CMessageQueue::TIMER_DELAY, ms);
}

unsigned int CTimer::getDelay() const
{
    // A snapshot: another thread may change the value before the caller uses it. This holds for
    // the other getters too.
    return CMessageQueue::getInstance()->timerGetValue(m_ullId, CMessageQueue::TIMER_DELAY);
}

void CTimer::setRepeatCount(unsigned int count)
{
    CMessageQueue::getInstance()->timerSetValue(m_ullId, CMessageQueue::TIMER_REPEAT, count);
}

unsigned int CTimer::getRepeatCount() const
{
    return CMessageQueue::getInstance()->timerGetValue(m_ullId, CMessageQueue::TIMER_REPEAT);
}

void CTimer::start()
{
    CMessageQueue::getInstance()->timerStart(m_ullId);
}

void CTimer::stop()
{
    CMessageQueue::getInstance()->timerStop(m_ullId);
}

void CTimer::reset()
{
    CMessageQueue::getInstance()->timerReset(m_ullId);
}

bool CTimer::isRunning() const
{
    // The running flag travels as an unsigned number, and non-zero means running.
    return CMessageQueue::getInstance()->timerGetValue(m_ullId, CMessageQueue::TIMER_RUNNING) != 0;
}

unsigned int CTimer::getTicks() const
{
    return CMessageQueue::getInstance()->timerGetValue(m_ullId, CMessageQueue::TIMER_TICKS);
}

} // namespace Tavrel
