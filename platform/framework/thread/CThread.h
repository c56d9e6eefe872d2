// CThread: a named OS thread that calls run() once per start; it can be started again after a
// stop. Base of the media workers, the touch server and the simulator link.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/framework/base/String.h"
#include "platform/framework/thread/CWaitObject.h"

namespace Tavrel {

// Threads: start, stop, prepareStop and waitFor may be called from any thread but the one
// running run() (there stop and prepareStop only ask, and start and waitFor refuse). The
// flags are atomic; m_lifeLock orders starts, stops and joins; m_dataLock guards the name and
// the attribute (run() may read them while a stop holds m_lifeLock).
// A subclass must call stop() in its own destructor: the base destructor joins too, but by
// then the subclass part that run() uses is gone.
class CThread {
public:
    CThread();
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Creates the thread, which calls run() once. A run that is stopping or has ended is
    // joined first. False when a run is still going without a stop request, or on failure.
    virtual bool start();
    // Asks the run to stop, releases a wait on the wait object, and joins.
    virtual void stop();
    // Asks the run to stop and releases a wait on the wait object, without joining.
    virtual void prepareStop();
    // Joins the current run without asking it to stop.
    void waitFor();

    // Applied at the next start (the system limits names to 15 bytes).
    void setThreadName(const String& name);
    String getThreadName() const;
    // Recorded for the thread; the stand-in does not change scheduling with it.
    void setThreadAttribute(int attribute);
    int getThreadAttribute() const;

    bool isStopRequested() const { return m_bStopRequested.load(); }
    // True from start until run() returns.
    bool isRunning() const { return m_bRunning.load(); }
    CWaitObject& getWaitObject() { return m_objWaitObject; }

protected:
    // The thread's work; it reads isStopRequested() at its own points.
    virtual void run() {}

private:
    static void* threadEntry(void* self);
    bool isCurrentThread() const;
    void joinLocked();

    std::mutex m_lifeLock;
    mutable std::mutex m_dataLock;
    String m_strName;
    int m_iAttribute;
    CWaitObject m_objWaitObject;
    std::string m_strSystemName; // the name of the current run, written before it starts
    pthread_t m_thread;
    bool m_bJoinable;
    std::atomic<bool> m_bStopRequested;
    std::atomic<bool> m_bRunning;
};

} // namespace Tavrel
