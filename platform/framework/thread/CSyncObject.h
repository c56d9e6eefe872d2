// CSyncObject (a non-recursive mutex) and CAutoSync (its scoped guard).
#pragma once

#include <mutex>

namespace Tavrel {

class CSyncObject {
public:
    CSyncObject() {}
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};

// Holds the lock for its own lifetime.
class CAutoSync {
public:
    explicit CAutoSync(CSyncObject& sync) : m_rSync(sync) { m_rSync.lock(); }
    ~CAutoSync() { m_rSync.unlock(); }
    CAutoSync(const CAutoSync&) = delete;
    CAutoSync& operator=(const CAutoSync&) = delete;

private:
    CSyncObject& m_rSync;
};

} // namespace Tavrel
