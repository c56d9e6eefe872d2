// CFile on POSIX descriptors: reads and writes loop over partial transfers and EINTR.
#include "platform/framework/io/CFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <random>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/IoInternal.h"

namespace Tavrel {

namespace {

// Wraps one POSIX descriptor: the open methods close what was open before and store a new
// descriptor only on success, and reads and writes then loop until the whole request is done or
// fails. The static functions work on paths alone, each converting its path to native form first.
// CTemporaryFile joins the two: create, write through file(), then commit, which closes before it
// renames. The write fault counter is shared by every CFile in the process.
const wchar_t* const TAG = L"Tavrel";

// Number of writeData calls left up to and including the one to fail; 0 means no fault is set.
std::atomic<unsigned int> s_uiFailWrite(0);

// True when this call is the one the test seam asked to fail.
bool takeWriteFault()
{
    // A failed exchange reloads left, so concurrent writers each take a different count. Set to 3,
    // the calls move it 3 to 2, 2 to 1 and 1 to 0, and only the third gets true.
    unsigned int left = s_uiFailWrite.load();
    while (left != 0) {
        if (s_uiFailWrite.compare_exchange_weak(left, left - 1)) {
            return left == 1;
        }
    }
    return false;
}

} // namespace

CFile::CFile() : m_iFd(-1)
{
}

CFile::~CFile()
{
    // The result is lost here; a writer that must know whether the close succeeded calls close
    // itself first.
    close();
}

bool CFile::open(const String& path, bool read)
{
    return openNative(path, read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC), L"CFile::open");
}

bool CFile::createNew(const String& path)
{
    return openNative(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, L"CFile::createNew");
}

bool CFile::createTemporary(const String& finalPath, String& temporaryPath)
{
    close();
    if (finalPath.isEmpty()) {
        CLog::error2(TAG, L"CFile::createTemporary: empty path");
        return false;
    }
    static std::atomic<unsigned int> s_uiSequence(0);
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The multiplier is odd, so different sequence numbers give different products in 32 bits.
        // Names therefore differ between attempts and threads even if the random source repeats a
        // value.
        unsigned int salt = entropy() ^ (s_uiSequence.fetch_add(1) * 2654435761u);
        wchar_t suffix[24];
        std::swprintf(suffix, sizeof(suffix) / sizeof(suffix[0]), L".%08x.tmp", salt);
        String candidate = finalPath + suffix;
        std::string native;
        if (!IoInternal::toNativePath(candidate, native, L"CFile::createTemporary")) {
            return false;
        }
        int fd;
        do {
            fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            m_iFd = fd;
            // Set only on success, so a CTemporaryFile whose create failed keeps an empty path and
            // deletes nothing.
            temporaryPath = candidate;
            return true;
        }
        // Only a taken name is worth another attempt; other errors, such as a missing folder,
        // would come back with any suffix.
        if (errno != EEXIST) {
            // Saved at once, because the calls made for the log message may change errno.
            int error = errno;
            CLog::debug2(TAG, L"CFile::createTemporary: cannot create %s (%s)",
                         candidate.getBuffer(), IoInternal::errorText(error).getBuffer());
            return false;
        }
    }
    CLog::error2(TAG, L"CFile::createTemporary: no free temporary name beside %s",
                 finalPath.getBuffer());
    return false;
}

bool CFile::openNative(const String& path, int flags, const wchar_t* caller)
{
    // Closing comes before any check, so a failed open leaves the object with no file rather than
    // the former one.
    close();
    std::string native;
    if (!IoInternal::toNativePath(path, native, caller)) {
        return false;
    }
    int fd;
    do {
        fd = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int error = errno;
        CLog::debug2(TAG, L"%ls: cannot open %s (%s)", caller, path.getBuffer(),
                     IoInternal::errorText(error).getBuffer());
        return false;
    }
    struct stat info;
    // Opening a folder read-only succeeds on POSIX, so it has to be turned away here. Asking the
    // descriptor rather than the path examines exactly what was opened.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        CLog::debug2(TAG, L"%ls: %s is a folder", caller, path.getBuffer());
        ::close(fd);
        return false;
    }
    m_iFd = fd;
    return true;
}

bool CFile::close()
{
    bool ok = true;
    if (m_iFd >= 0) {
        // An interrupted close is not repeated: Linux has already released the descriptor, and its
        // number may by then belong to another thread's file.
        if (::close(m_iFd) != 0 && errno != EINTR) {
            int error = errno;
            CLog::error2(TAG, L"CFile::close: %s", IoInternal::errorText(error).getBuffer());
            ok = false;
        }
        // Dropped after an error too, so the destructor does not close the same number again.
        m_iFd = -1;
    }
    return ok;
}

bool CFile::readData(void* buffer, unsigned int n)
{
    if (n == 0) {
        return true;
    }
    if (m_iFd < 0 || buffer == NULL) {
        CLog::error2(TAG, L"CFile::readData: %s", m_iFd < 0 ? L"no file open" : L"no buffer");
        return false;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer);
    unsigned int done = 0;
    while (done < n) {
        // read may deliver less than asked, so each pass continues behind the bytes already
        // stored. For 100 bytes from a 60-byte file, the first pass may get 60, the next gets 0
        // and the call fails.
        ssize_t got = ::read(m_iFd, out + done, n - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int error = errno;
            CLog::error2(TAG, L"CFile::readData: %s", IoInternal::errorText(error).getBuffer());
            return false;
        }
        if (got == 0) {
            CLog::debug2(TAG, L"CFile::readData: end of file after %u of %u bytes", done, n);
            return false;
        }
        done += static_cast<unsigned int>(got);
    }
    return true;
}

bool CFile::writeData(const void* buffer, unsigned int n)
{
    if (n == 0) {
        return true;
    }
    if (m_iFd < 0 || buffer == NULL) {
        CLog::error2(TAG, L"CFile::writeData: %s", m_iFd < 0 ? L"no file open" : L"no buffer");
        return false;
    }
    // Taken after the argument checks, so empty or rejected calls do not use up the count. When
    // the fault fires, nothing of this call is written.
    if (takeWriteFault()) {
        CLog::error2(TAG, L"CFile::writeData: %s", IoInternal::errorText(ENOSPC).getBuffer());
        return false;
    }
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    unsigned int done = 0;
    while (done < n) {
        ssize_t put = ::write(m_iFd, in + done, n - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes sets no errno, so EIO stands in; going round again could loop
        // forever.
        if (put <= 0) {
            int error = put < 0 ? errno : EIO;
            CLog::error2(TAG, L"CFile::writeData: %s", IoInternal::errorText(error).getBuffer());
            return false;
        }
        done += static_cast<unsigned int>(put);
    }
    return true;
}

long long CFile::getFileSize64()
{
    if (m_iFd < 0) {
        return 0;
    }
    struct stat info;
    if (fstat(m_iFd, &info) != 0) {
        int error = errno;
        CLog::error2(TAG, L"CFile::getFileSize: %s", IoInternal::errorText(error).getBuffer());
        return 0;
    }
    return static_cast<long long>(info.st_size);
}

int CFile::getFileSize()
{
    long long size = getFileSize64();
    if (size > INT_MAX) {
        CLog::error2(TAG, L"CFile::getFileSize: %lld bytes do not fit into a 32-bit size", size);
        return -1;
    }
    return static_cast<int>(size);
}

bool CFile::isExist(const String& path)
{
    std::string native;
    if (path.isEmpty() || !IoInternal::toNativePath(path, native, L"CFile::isExist")) {
        return false;
    }
    struct stat info;
    // stat follows links, so a dangling link counts as not existing here, while isLink still
    // reports it through lstat.
    return stat(native.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CFile::isLink(const String& path)
{
    std::string native;
    if (path.isEmpty() || !IoInternal::toNativePath(path, native, L"CFile::isLink")) {
        return false;
    }
    struct stat info;
    return lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool CFile::renameFile(const String& from, const String& to, bool replace)
{
    std::string nativeFrom;
    std::string nativeTo;
    if (!IoInternal::toNativePath(from, nativeFrom, L"CFile::renameFile") ||
        !IoInternal::toNativePath(to, nativeTo, L"CFile::renameFile")) {
        return false;
    }
    int result;
    if (replace) {
        result = ::rename(nativeFrom.c_str(), nativeTo.c_str());
    } else {
        // The test for an existing target and the move are one kernel operation, so no other
        // process can slip a file in between.
        result = ::renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the flag: a hard link fails as well when to exists.
            result = ::link(nativeFrom.c_str(), nativeTo.c_str());
            // The file now has both names; removing the old one completes the move. If link failed
            // instead, errno is now its error, and that is what gets logged below.
            if (result == 0) {
                ::unlink(nativeFrom.c_str());
            }
        }
    }
    if (result != 0) {
        int error = errno;
        CLog::error2(TAG, L"CFile::renameFile: cannot move %s to %s (%s)", from.getBuffer(),
                     to.getBuffer(), IoInternal::errorText(error).getBuffer());
        return false;
    }
    return true;
}

CTemporaryFile::~CTemporaryFile()
{
    // A path is set only once create has succeeded. After a commit the temporary name has moved
    // away, so there is nothing to delete; after a failed commit the removal happens here.
    if (!m_strPath.isEmpty() && !m_bCommitted) {
        m_file.close();
        CFile::deleteFile(m_strPath);
    }
}

bool CTemporaryFile::create(const String& target)
{
    m_strTarget = target;
    return m_file.createTemporary(target, m_strPath);
}

bool CTemporaryFile::commit(bool replace)
{
    if (m_strPath.isEmpty() || m_bCommitted) {
        return false;
    }
    bool closed = m_file.close();
    // The move depends on a clean close, so a write error reported only at that point leaves the
    // target as it was.
    m_bCommitted = closed && CFile::renameFile(m_strPath, m_strTarget, replace);
    if (!closed) {
        CLog::error2(TAG, L"CTemporaryFile::commit: %s did not close whole", m_strPath.getBuffer());
    }
    return m_bCommitted;
}

void CFile::failWrite(unsigned int nth)
{
    // Replaces whatever count was still running, for all files and threads.
    s_uiFailWrite.store(nth);
}

bool CFile::deleteFile(const String& path)
{
    std::string native;
    if (!IoInternal::toNativePath(path, native, L"CFile::deleteFile")) {
        return false;
    }
    // unlink removes a symbolic link itself, not the file it points to.
    if (unlink(native.c_str()) != 0) {
        int error = errno;
        CLog::debug2(TAG, L"CFile::deleteFile: cannot delete %s (%s)", path.getBuffer(),
                     IoInternal::errorText(error).getBuffer());
        return false;
    }
    return true;
}

long long CFile::getLastModifyTime(const String& path)
{
    std::string native;
    if (path.isEmpty() || !IoInternal::toNativePath(path, native, L"CFile::getLastModifyTime")) {
        return 0;
    }
    struct stat info;
    if (stat(native.c_str(), &info) != 0) {
        return 0;
    }
    // For a symbolic link this is the time of the file it leads to, since stat follows it.
    return static_cast<long long>(info.st_mtime);
}

} // namespace Tavrel
