// ITimerListener: what a CTimer calls on the framework thread. Not an Object.
#pragma once

namespace Tavrel {

class CTimer;

class ITimerListener {
public:
    virtual ~ITimerListener() {}
    // Every tick; ticks are numbered from 1 after each start or reset.
    virtual void onTimer(const CTimer* timer, unsigned int tick) = 0;
    // After the last tick of a timer with a repeat count; never after stop or reset.
    virtual void onTimerComplete(const CTimer* timer) = 0;
};

} // namespace Tavrel
