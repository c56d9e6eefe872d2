// COutFolderLock: tavrel-sim's hold on its out folder for the length of a run, an exclusive
// flock on a lock file in the folder, so that a second tavrel-sim on the same folder refuses to
// start instead of racing the first over its frames and state files.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class COutFolderLock {
public:
    // The lock file in the out folder; it stays there between runs.
    static const char* const LOCK_FILE; // ".tavrel-sim.lock"

    COutFolderLock();
    // Releases the lock.
    ~COutFolderLock();
    COutFolderLock(const COutFolderLock&) = delete;
    COutFolderLock& operator=(const COutFolderLock&) = delete;

    // Takes the lock of an existing out folder without waiting. False, with one line on stderr,
    // when another process holds it (the folder is named) or the lock file cannot be opened
    // (a link there is never followed).
    bool acquire(const String& outFolder);
    bool isHeld() const { return m_iFd >= 0; }

private:
    int m_iFd;
};

} // namespace Tavrel
