// CRealClockRun: what tavrel-sim's real-clock modes (--listen, --simulator) share: their options
// and checks before the start, the system clock, SIGINT and SIGTERM blocked before the host starts
// any thread and turned into the loop's quit by one waiting thread, and printed lines stamped with
// the real time since the start.
#pragma once

#include <signal.h>

#include <functional>
#include <string>

#include "host/CHost.h"

namespace Tavrel {

class COutFolderLock;

// Framework thread only. Make it before the host starts, so that every thread the host makes
// inherits the blocked signals.
class CRealClockRun {
public:
    typedef std::function<void(const char* kind, const std::string& text)> LineFunc;

    // A mode's options: its own flag, --help, --out DIR, --config DIR, its port option and,
    // through more, the options only it takes.
    struct tagOptions {
        const char* flag;       // "--listen"
        const char* portOption; // "--port"
        const char* portName;   // as the error names it: "bad port '70000' (0 to 65535)"
        long minPort;
        long maxPort;
        // The mode's own option at argv[i]: the number of arguments it took, 0 when it is none
        // of them, -1 when it is bad (with a line on stderr).
        std::function<int(int argc, char** argv, int i)> more;
    };
    // Before the host starts: reads the arguments into settings (the folders, with their
    // defaults filled in) and port (left as it is when not given), sets the log to warnings, runs
    // the checks of every mode and takes the out folder's lock. -1 when the mode goes on; else
    // its exit code, with a line on stderr: 0 after --help, 2 for an unknown option or a missing
    // or bad value, 1 when a check fails or the lock is held.
    static int prepare(int argc, char** argv, const tagOptions& options, CHost::tagSettings& settings, long& port,
                       COutFolderLock& lock);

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
