// CStopRequest: SIGINT and SIGTERM as a request to stop tavrel-sim's scripted run at its next
// step (a scene, the touch script, a frame). Both signals are blocked in every thread, so none is
// interrupted and the step under way finishes; each step then asks whether one is pending.
#pragma once

#include <string>

namespace Tavrel {

class CStopRequest {
public:
    // Blocks both signals in the calling thread and in every thread started from it afterwards:
    // call it before the host starts any thread.
    static void block();
    // True once SIGINT or SIGTERM has arrived (a pending one is taken now). The first one is kept.
    static bool isRequested();
    // The signal that asked to stop as isRequested last saw it; 0 when none.
    static int getSignal();
    // "stopped by SIGINT" or "stopped by SIGTERM".
    static std::string describe(int signal);

    // The exit code of a run that was stopped.
    static constexpr int EXIT_STOPPED = 130;

private:
    CStopRequest();
};

} // namespace Tavrel
