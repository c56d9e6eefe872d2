// CRealClockRun: what tavrel-sim's real-clock modes (--listen, --simulator) share: the system
// clock, SIGINT and SIGTERM blocked before the host starts any thread and turned into the loop's
// quit by one waiting thread, and printed lines stamped with the real time since the start.
#pragma once

#include <signal.h>

#include <functional>
#include <string>

namespace Tavrel {

class CHost;

// Framework thread only. Make it before the host starts, so that every thread the host makes
// inherits the blocked signals.
class CRealClockRun {
public:
    typedef std::function<void(const char* kind, const std::string& text)> LineFunc;

    CRealClockRun();
    // Restores the signal mask.
    ~CRealClockRun();
    CRealClockRun(const CRealClockRun&) = delete;
    CRealClockRun& operator=(const CRealClockRun&) = delete;

    // "[   1.234 s] kind    text" on standard output, flushed.
    void line(const char* kind, const std::string& text) const;
    LineFunc lineFunc() const;
    unsigned long long getElapsedMs() const;

    // The host's loop until it quits or SIGINT or SIGTERM arrives; the signal that ended it, 0
    // when the loop ended by itself.
    int run(CHost& host);
    // "stopped by SIGINT", "stopped by SIGTERM", or fallback for 0.
    static std::string stopText(int signal, const std::string& fallback);

private:
    sigset_t m_signals;
    sigset_t m_previous;
    unsigned long long m_ullStartMs;
};

} // namespace Tavrel
