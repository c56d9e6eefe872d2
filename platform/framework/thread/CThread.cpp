// CThread over pthreads: one OS thread per run, joined before the next start.
#include "platform/framework/thread/CThread.h"

#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Format.h"

namespace Tavrel {

namespace {

// The CThread whose run() executes on this OS thread.
thread_local const CThread* t_pCurrentThread = NULL;

// At most 15 bytes of UTF-8, cut at a character boundary.
std::string systemThreadName(const String& name)
{
    std::string text = toUtf8(name.str());
    if (text.size() > 15) {
        size_t cut = 15;
        // A UTF-8 continuation byte has the form 10xxxxxx, so a cut in front of one would split a
        // character. With 14 ASCII letters and a two-byte character (16 bytes), byte 15 is a
        // continuation byte; the cut moves back to 14 and the whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    return text;
}

} // namespace

CThread::CThread()
    : m_iAttribute(0), m_thread(), m_bJoinable(false), m_bStopRequested(false), m_bRunning(false)
{
}

CThread::~CThread()
{
    if (isCurrentThread()) {
        // Deleted from inside its own run: nobody can join it.
        prepareStop();
        std::lock_guard<std::mutex> guard(m_lifeLock);
        if (m_bJoinable) {
            pthread_detach(m_thread);
            m_bJoinable = false;
        }
        return;
    }
    // In a destructor this call resolves to CThread::stop, not to a subclass override.
    stop();
}

bool CThread::isCurrentThread() const
{
    return t_pCurrentThread == this;
}

void* CThread::threadEntry(void* self)
{
    CThread* thread = static_cast<CThread*>(self);
    t_pCurrentThread = thread;
    // Named here, before run(), so the run already carries its name.
    if (!thread->m_strSystemName.empty()) {
        pthread_setname_np(pthread_self(), thread->m_strSystemName.c_str());
    }
    thread->run();
    t_pCurrentThread = NULL;
    // m_bJoinable stays true after the run ends, so the finished thread still has to be joined by
    // a later start, stop or waitFor.
    thread->m_bRunning.store(false);
    return NULL;
}

// The caller holds m_lifeLock. Clearing m_bJoinable makes a repeated stop or waitFor a no-op;
// joining the same pthread twice is undefined.
void CThread::joinLocked()
{
    if (m_bJoinable) {
        pthread_join(m_thread, NULL);
        m_bJoinable = false;
    }
}

bool CThread::start()
{
    if (isCurrentThread()) {
        CLog::warning2(L"Tavrel", L"CThread::start: %ls cannot start itself from its own run.",
                       getThreadName().getBuffer());
        return false;
    }
    String name = getThreadName();
    std::lock_guard<std::mutex> guard(m_lifeLock);
    if (m_bJoinable) {
        if (m_bRunning.load() && !m_bStopRequested.load()) {
            CLog::warning2(L"Tavrel", L"CThread::start: %ls is already running.", name.getBuffer());
            return false;
        }
        joinLocked();
    }
    // Cleared only after the join above: a run still winding down could otherwise miss its stop
    // request, and the join would not return.
    m_bStopRequested.store(false);
    m_objWaitObject.rearm();
    m_strSystemName = systemThreadName(name);
    // Set before the thread exists, because a short run may store false before pthread_create
    // returns; setting it afterwards would leave an ended run marked as running.
    m_bRunning.store(true);
    int rc = pthread_create(&m_thread, NULL, &CThread::threadEntry, this);
    if (rc != 0) {
        m_bRunning.store(false);
        CLog::error2(L"Tavrel", L"CThread::start: cannot create thread %ls (error %d).",
                     name.getBuffer(), rc);
        return false;
    }
    m_bJoinable = true;
    return true;
}

void CThread::prepareStop()
{
    // The flag goes first, so a run woken by the release already sees the request.
    m_bStopRequested.store(true);
    m_objWaitObject.release();
}

void CThread::stop()
{
    // Asked before taking m_lifeLock: a waitFor on another thread holds that lock while it joins,
    // and this request is what lets its run end.
    prepareStop();
    if (isCurrentThread()) {
        return; // a thread cannot join itself; the run ends at its next check
    }
    std::lock_guard<std::mutex> guard(m_lifeLock);
    joinLocked();
}

void CThread::waitFor()
{
    if (isCurrentThread()) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lifeLock);
    // m_lifeLock stays held for the whole join, so a start from another thread blocks here until
    // the run ends.
    joinLocked();
}

void CThread::setThreadName(const String& name)
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    m_strName = name;
}

String CThread::getThreadName() const
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    return m_strName;
}

void CThread::setThreadAttribute(int attribute)
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    m_iAttribute = attribute;
}

int CThread::getThreadAttribute() const
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    return m_iAttribute;
}

} // namespace Tavrel
