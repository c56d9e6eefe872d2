// CStopRequest: the blocked signals, taken with a zero wait.
#include "apps/tavrel-sim/StopRequest.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace Tavrel {

namespace {

// SIGINT and SIGTERM stay pending once block() has masked them, until isRequested() takes one and
// stores it here; later calls answer from this value without asking the system again.
int s_iSignal = 0; // the main thread's only

sigset_t stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

void CStopRequest::block()
{
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, NULL);
}

bool CStopRequest::isRequested()
{
    if (s_iSignal == 0) {
        sigset_t signals = stopSignals();
        struct timespec now = {0, 0};
        int signal;
        do {
            // With nothing pending the zero timeout makes this fail at once with EAGAIN, which
            // ends the loop; EINTR repeats it.
            signal = sigtimedwait(&signals, NULL, &now);
        } while (signal < 0 && errno == EINTR);
        if (signal > 0) {
            s_iSignal = signal;
        }
    }
    return s_iSignal != 0;
}

int CStopRequest::getSignal()
{
    return s_iSignal;
}

std::string CStopRequest::describe(int signal)
{
    return signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT";
}

} // namespace Tavrel
