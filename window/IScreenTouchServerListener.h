// IScreenTouchServerListener: the host's side of the touch server: hard keys, touch messages,
// activity and window states, and the simulator tool's requests.
#pragma once

#include "window/CMsgScreenTouch.h"

namespace Tavrel {

// Called on the "ScreenTouch" thread (keys, touches, activity and window states, the destroy
// request), on the "SimulationInput" thread (simulated keys and touches, the tool's requests)
// and, for hold-repeat touches, on the framework thread.
class IScreenTouchServerListener {
public:
    virtual ~IScreenTouchServerListener() {}
    // A key event (code, action), or a simulated hard key (code, status).
    virtual void onHardKey(int keyCode, int actionOrStatus) = 0;
    // The host owns the message from here on: its message loop runs it, then frees it.
    virtual void postTouchMessage(CMsgScreenTouch* message) = 0;
    // The tool asked for debug data; always (1, 0).
    virtual void onDebugDataRequest(unsigned int first, unsigned int second) = 0;
    // 1 started, 2 paused, 3 resumed, 4 stopped.
    virtual void onActivityStateChanged(int state) = 0;
    // 1 created, 3 terminated.
    virtual void onWindowStateChanged(int state) = 0;
    // The tool started feedback or asked for a snapshot: the host should draw a frame.
    virtual void onSimulatorFeedbackRequest() = 0;
    // The activity asked to be destroyed; the input thread ends right after.
    virtual void onDestroyRequest() = 0;
};

} // namespace Tavrel
