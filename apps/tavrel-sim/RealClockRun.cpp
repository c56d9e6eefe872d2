// CRealClockRun: the signal waiter and the real-clock lines.
#include "apps/tavrel-sim/RealClockRun.h"

#include <pthread.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "apps/tavrel-sim/OutFolderLock.h"
#include "apps/tavrel-sim/SimPaths.h"
#include "apps/tavrel-sim/StartChecks.h"
#include "host/CHost.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

namespace {

// Turns SIGINT and SIGTERM (blocked in every thread of the process) into the loop's quit.
class CSignalWaiter {
public:
    explicit CSignalWaiter(const sigset_t& signals) : m_signals(signals), m_iSignal(0), m_bFinishing(false) {}
    ~CSignalWaiter() { finish(); }

    void start()
    {
        // sigwait needs the signals blocked beforehand; CRealClockRun's constructor does that, and
        // this thread inherits the mask from the one that calls start().
        m_thread = std::thread([this] {
            int signal = 0;
            while (sigwait(&m_signals, &signal) != 0) {
            }
            if (!m_bFinishing.load()) {
                // Stored before quit(), so that finish(), reached once this quit has ended the
                // loop, finds a signal and sends no wake-up.
                m_iSignal.store(signal);
                CMessageQueue::getInstance()->quit();
            }
        });
    }
    // Ends the wait when no signal came (the loop ended by itself).
    void finish()
    {
        // False once the thread has been joined, so the destructor's call does nothing after run()
        // has already called finish().
        if (m_thread.joinable()) {
            // Set before the wake-up below: the thread then knows that this SIGTERM is finish()'s
            // own and does not record it as the reason for the stop.
            m_bFinishing.store(true);
            if (m_iSignal.load() == 0) {
                pthread_kill(m_thread.native_handle(), SIGTERM);
            }
            m_thread.join();
        }
    }
    int getSignal() const { return m_iSignal.load(); }

private:
    sigset_t m_signals;
    std::thread m_thread;
    std::atomic<int> m_iSignal;
    std::atomic<bool> m_bFinishing;
};

} // namespace

// Walks the arguments once, offering each to the mode's own flag, --help, options.more, the port
// option and the folder options in that order. Only when the whole line has parsed are the folders
// filled in and the checks run.
int CRealClockRun::prepare(int argc, char** argv, const tagOptions& options, CHost::tagSettings& settings, long& port,
                           COutFolderLock& lock)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == options.flag) {
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        int taken = options.more ? options.more(argc, argv, i) : 0;
        if (taken < 0) {
            return 2;
        }
        if (taken > 0) {
            // The loop's ++i adds the last step: two arguments taken at i = 3 make i 4 here and 5
            // on the next round.
            i += taken - 1;
            continue;
        }
        // An empty value counts as missing: the option then matches neither branch below and falls
        // through to the "missing value after" message.
        bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (arg == options.portOption && hasValue) {
            if (!readPortValue(argv[++i], options.minPort, options.maxPort, port)) {
                fprintf(stderr, "tavrel-sim: bad %s '%s' (%ld to %ld)\n", options.portName, argv[i], options.minPort,
                        options.maxPort);
                return 2;
            }
            continue;
        }
        if ((arg == "--out" || arg == "--config") && hasValue) {
            String value = String::convertFromMBCS(argv[++i]);
            (arg == "--out" ? settings.strOutFolder : settings.strConfigFolder) = value;
            continue;
        }
        fprintf(stderr, "tavrel-sim: %s '%s'\n",
                arg == "--out" || arg == "--config" || arg == options.portOption ? "missing value after"
                                                                                 : "unknown option",
                arg.c_str());
        printUsage(stderr);
        return 2;
    }
    if (!finishFolderSettings(settings)) {
        return 2;
    }
    CLog::setLevel(CLog::LEVEL_WARNING);
    // The order matters: acquire() needs an existing folder, so it comes after prepareOutFolder(),
    // and a failed check stops the chain before the lock is tried.
    bool ready = checkConfiguration(settings.strConfigFolder) &&
                 prepareOutFolder(settings.strOutFolder, settings.strStateFolder) && lock.acquire(settings.strOutFolder);
    return ready ? -1 : 1;
}

CRealClockRun::CRealClockRun()
{
    // Chosen before m_ullStartMs is read, so that the start and the later readings come from the
    // same clock.
    CTime::useSystemClock(); // a person or a tool at the other end: real time
    m_ullStartMs = CTime::getClockMs();
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    // m_previous receives the mask as it was, for the destructor to put back.
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
}

CRealClockRun::~CRealClockRun()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, NULL);
}

// 61234 ms after the start is printed as "[  61.234 s]".
void CRealClockRun::line(const char* kind, const std::string& text) const
{
    unsigned long long ms = getElapsedMs();
    printf("[%4" PRIu64 ".%03u s] %-7s %s\n", static_cast<uint64_t>(ms / 1000), static_cast<unsigned int>(ms % 1000),
           kind, text.c_str());
    fflush(stdout);
}

CRealClockRun::LineFunc CRealClockRun::lineFunc() const
{
    // The function holds this object's address, so it must not be called after the object is gone.
    return [this](const char* kind, const std::string& text) { line(kind, text); };
}

unsigned long long CRealClockRun::getElapsedMs() const
{
    return CTime::getClockMs() - m_ullStartMs;
}

int CRealClockRun::run(CHost& host)
{
    CSignalWaiter waiter(m_signals);
    waiter.start();
    host.run();
    waiter.finish();
    // Read after finish() has joined the thread, so the value can no longer change.
    return waiter.getSignal();
}

std::string CRealClockRun::stopText(int signal, const std::string& fallback)
{
    return signal == SIGINT ? "stopped by SIGINT" : signal == SIGTERM ? "stopped by SIGTERM" : fallback;
}

} // namespace Tavrel
