// CFile: one file opened for reading or writing, whole reads and writes, and the static tests
// on a path (existence, deletion, modification time). Paths are UTF-8 on disk.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CFile {
public:
    CFile();
    // Closes the file.
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // read true: an existing file for reading. read false: for writing, created or truncated
    // to empty. A file already open here is closed first. False when the path cannot be opened
    // or names a folder.
    bool open(const String& path, bool read);
    // A new file for writing, created exclusively: false when anything is already at the path
    // (a file, a folder, a link, dangling or not). Never follows a link.
    bool createNew(const String& path);
    // A new file for writing beside finalPath ("<finalPath>.<random>.tmp", created exclusively
    // and never through a link); its name goes to temporaryPath. Write it, close it and
    // renameFile it onto finalPath, so nothing half-written is ever under the real name.
    bool createTemporary(const String& finalPath, String& temporaryPath);
    // Does nothing (true) when nothing is open; false when the system reports an error at the
    // close, as some file systems do for a write that did not reach the disk.
    bool close();
    bool isOpen() const { return m_iFd >= 0; }

    // True only when all n bytes were read (n = 0 is true); a short read at the end of the file
    // is false, the bytes read so far are in the buffer.
    bool readData(void* buffer, unsigned int n);
    // True only when all n bytes were written.
    bool writeData(const void* buffer, unsigned int n);

    // Size of the open file in bytes; 0 when nothing is open, -1 (logged) when the size does
    // not fit into 31 bits: use getFileSize64 for such files.
    int getFileSize();
    // Size of the open file in bytes; 0 when nothing is open.
    long long getFileSize64();

    // Whether something other than a folder exists at the path.
    static bool isExist(const String& path);
    // Whether the path itself is a symbolic link (dangling or not); the link is not followed.
    static bool isLink(const String& path);
    // Moves from onto to in one step (rename(2)): whatever was at to, a link included, is
    // replaced, never written through. With replace false the move fails instead when anything
    // stands at to. Both must lie in one file system.
    static bool renameFile(const String& from, const String& to, bool replace = true);
    // Removes the file (not a folder). False when it does not exist or cannot be removed.
    static bool deleteFile(const String& path);
    // Last modification in seconds since 1970-01-01 UTC; 0 for a missing file.
    static long long getLastModifyTime(const String& path);

    // --- test seam ---
    // Makes the n-th next writeData call fail as a full disk would (1 = the very next);
    // 0 switches the fault off.
    static void failWrite(unsigned int nth);

    TAVREL_DECLARE_ALLOCATOR("CFile")

private:
    bool openNative(const String& path, int flags, const wchar_t* caller);

    int m_iFd;
};

// A file written beside its target and moved onto it only when whole: until commit succeeds
// nothing new stands under the target's name, and whatever was written is removed.
class CTemporaryFile {
public:
    CTemporaryFile() : m_bCommitted(false) {}
    // Removes the temporary file unless it was committed.
    ~CTemporaryFile();
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    // A new file beside target (CFile::createTemporary), never through a link.
    bool create(const String& target);
    CFile& file() { return m_file; }
    // Closes the file and moves it onto the target; replace false never replaces what has come
    // to stand at the target's name since. False, with the temporary file removed, when the
    // close or the move fails.
    bool commit(bool replace = true);

    TAVREL_DECLARE_ALLOCATOR("CTemporaryFile")

private:
    CFile m_file;
    String m_strTarget;
    String m_strPath;
    bool m_bCommitted;
};

} // namespace Tavrel
