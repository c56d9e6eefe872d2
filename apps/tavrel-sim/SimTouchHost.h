// CSimTouchHost: tavrel-sim's touch side of the host: CHostTouch, with the hard keys that arrive
// on the input threads handed to a key listener on the framework thread. Used by TouchMode.
#pragma once

#include <atomic>

#include "host/touch/CHostTouch.h"

namespace Tavrel {

// The host's receiver of hard keys; called on the framework thread.
class IHostKeyListener {
public:
    virtual ~IHostKeyListener() {}
    // A key event of the input queue (code, action), or a simulated hard key (code, status).
    virtual void onKey(int keyCode, int actionOrStatus) = 0;
};

// Threads: as CHostTouch. onHardKey runs on the "ScreenTouch" or "SimulationInput" thread: it
// counts the key and, while a key listener is set, posts a message; the framework loop runs it
// and calls the key listener set at that time. Queued messages point at this object: run or
// clear the queue before it goes (the host's shut-down clears it).
class CSimTouchHost : public CHostTouch {
public:
    CSimTouchHost();
    virtual ~CSimTouchHost();

    // Not owned; NULL: none.
    void setKeyListener(IHostKeyListener* listener) { m_pKeyListener.store(listener); }
    IHostKeyListener* getKeyListener() const { return m_pKeyListener.load(); }

    virtual void onHardKey(int keyCode, int actionOrStatus);

private:
    std::atomic<IHostKeyListener*> m_pKeyListener;
};

} // namespace Tavrel
