// COutFolderLock on flock(2): the kernel drops the lock when the process ends, however it ends.
#include "apps/tavrel-sim/OutFolderLock.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apps/tavrel-sim/StartChecks.h"

namespace Tavrel {

// Opens or creates one file in the folder, checks that it is a regular file and takes an
// exclusive, non-blocking flock on it. The open descriptor is the lock: acquire() stores it in
// m_iFd only once the checks and the flock have succeeded, and the destructor closes it. A failure
// after the open closes the descriptor first, so a failed acquire() leaves the object holding
// nothing.
const char* const COutFolderLock::LOCK_FILE = ".tavrel-sim.lock";

COutFolderLock::COutFolderLock() : m_iFd(-1) {}

COutFolderLock::~COutFolderLock()
{
    if (m_iFd >= 0) {
        close(m_iFd); // releases the lock
        m_iFd = -1;
    }
}

bool COutFolderLock::acquire(const String& outFolder)
{
    if (m_iFd >= 0) {
        return true;
    }
    std::string folder = outFolder.toUTF8();
    // "out//" becomes "out", which gives "out/.tavrel-sim.lock"; a lone "/" is kept.
    while (folder.size() > 1 && folder[folder.size() - 1] == '/') {
        folder.erase(folder.size() - 1);
    }
    std::string path = folder + "/" + LOCK_FILE;
    int fd;
    do {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Copied at once, because building the message strings may change errno.
        int error = errno;
        std::string why = error == ELOOP ? path + " is a link" : "cannot open " + path + ": " + systemErrorText(error);
        fprintf(stderr, "tavrel-sim: cannot lock the out folder %s: %s\n", folder.c_str(), why.c_str());
        return false;
    }
    struct stat info;
    // fstat looks at the descriptor, not the path, so the file checked is the very one that gets
    // locked.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        fprintf(stderr, "tavrel-sim: cannot lock the out folder %s: %s is not a plain file\n", folder.c_str(),
                path.c_str());
        close(fd);
        return false;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            fprintf(stderr, "tavrel-sim: the out folder %s is in use by another tavrel-sim (it holds %s); "
                            "wait for it to end or give another --out\n",
                    folder.c_str(), path.c_str());
        } else {
            fprintf(stderr, "tavrel-sim: cannot lock the out folder %s: %s\n", folder.c_str(),
                    systemErrorText(error).c_str());
        }
        close(fd);
        return false;
    }
    m_iFd = fd;
    return true;
}

} // namespace Tavrel
