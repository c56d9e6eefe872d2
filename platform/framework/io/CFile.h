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
    // Does nothing when nothing is open.
    void close();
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
    // Removes the file (not a folder). False when it does not exist or cannot be removed.
    static bool deleteFile(const String& path);
    // Last modification in seconds since 1970-01-01 UTC; 0 for a missing file.
    static long long getLastModifyTime(const String& path);

    TAVREL_DECLARE_ALLOCATOR("CFile")

private:
    int m_iFd;
};

} // namespace Tavrel
