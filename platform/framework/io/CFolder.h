// CFolder: a folder's listing (entries sorted by name, never "." or "..") and the static
// folder operations: existence, creation with parents, deletion, trailing delimiters.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CFolder {
public:
    struct tagEntry {
        String strPath; // the folder's path, "/" and the name
        String strName;
        bool bFolder;   // a folder, or a link to one
        bool bLink;     // a symbolic link (bFolder tells where it leads)

        tagEntry() : bFolder(false), bLink(false) {}
        TAVREL_DECLARE_ALLOCATOR("CFolder::tagEntry")
    };

    CFolder() {}
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;

    // Lists the folder, replacing the previous listing. False, with no entries, when the path
    // is not a folder that can be read (a test that the folder exists).
    bool open(const String& path);
    unsigned int getEntryCount() const { return m_aryEntry.getCount(); }
    // 0-based, in name order (code points); an empty entry past the count.
    tagEntry getEntryByIndex(unsigned int index) const { return m_aryEntry.getItem(index); }
    const Array2<tagEntry>& getEntryList() const { return m_aryEntry; }

    static bool isExist(const String& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool createFolder(const String& path);
    // Removes an empty folder; false for a missing, non-empty or non-folder path.
    static bool deleteFolder(const String& path);
    static bool hasTrailingPathDelimiter(const String& path);
    // The path without its trailing "/" characters ("/" itself becomes "").
    static String deleteTrailingPathDelimiter(const String& path);

    TAVREL_DECLARE_ALLOCATOR("CFolder")

private:
    Array2<tagEntry> m_aryEntry;
};

} // namespace Tavrel
