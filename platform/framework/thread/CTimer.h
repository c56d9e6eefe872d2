// CTimer: ticks at its delay on the framework thread, repeat count times (0: until stopped).
// Lives by value inside its owner, or on the heap under "CTimer".
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

// Threads: every member is safe from any thread and never waits for a callback running on
// another thread; callbacks run on the framework thread (the one pumping CMessageQueue)
// without any framework lock held. The timer's state lives in the message queue, which
// queues a tick when it falls due; stopping, resetting or destroying the timer cancels a
// queued tick. The next deadline counts from the previous one, with the delay in force
// when the tick's onTimer returns.
class CTimer {
public:
    CTimer();
    explicit CTimer(unsigned int delayMs, unsigned int repeatCount = 0);
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Not owned; NULL clears it (the timer keeps counting ticks).
    void setListener(ITimerListener* listener);
    ITimerListener* getListener() const;
    // Applies from the next scheduling (inside onTimer: to the following tick).
    void setDelay(unsigned int ms);
    unsigned int getDelay() const;
    // n ticks then onTimerComplete; 0 ticks until stopped.
    void setRepeatCount(unsigned int count);
    unsigned int getRepeatCount() const;

    // Starts from zero: the first tick comes one delay from now. On a running timer it
    // restarts it.
    void start();
    // No further tick, no onTimerComplete. Allowed inside the timer's own onTimer.
    void stop();
    // A running timer restarts from zero; a stopped one only forgets its tick count.
    void reset();
    bool isRunning() const;
    // Ticks fired since the last start or reset.
    unsigned int getTicks() const;

    TAVREL_DECLARE_ALLOCATOR("CTimer")

private:
    unsigned long long m_ullId; // key of the timer's state in the message queue
};

} // namespace Tavrel
