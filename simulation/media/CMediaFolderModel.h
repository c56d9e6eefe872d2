// CMediaFolderModel: the simulated media services' listing of a real folder as browse-answer
// items, and the page answers copied from it. Used by the simulated video, image and audio
// services.
#pragma once

#include "containers/Array.h"
#include "features/media/common/MediaRecords.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CMediaFolderModel {
public:
    // What a listing takes: the kinds given to files and folders (MEDIA_ITEM_NONE: not taken)
    // and the song labels of a song listing.
    struct tagListing {
        EMediaItemType eFileType;
        EMediaItemType eFolderType;
        String strArtist;
        String strAlbum;
        tagListing() : eFileType(MEDIA_ITEM_NONE), eFolderType(MEDIA_ITEM_NONE) {}
    };

    // The sample artist and album of songs without their own.
    static const wchar_t* const SAMPLE_ARTIST;

    CMediaFolderModel();
    ~CMediaFolderModel();
    CMediaFolderModel(const CMediaFolderModel&) = delete;
    CMediaFolderModel& operator=(const CMediaFolderModel&) = delete;

    // Empties the list, then lists folder: entries in name order, ids their 1-based positions
    // among all entries. The folder must be root or lie inside it, and an entry that resolves
    // outside root (a symbolic link out of it) is passed over. False (and an empty list) when the
    // folder is refused or cannot be read.
    bool list(const String& folder, const String& root, const tagListing& listing);
    void clear();
    unsigned int getCount() const { return m_aryItems.getCount(); }
    CData_MediaItem* getItem(unsigned int index) const { return m_aryItems.getItem(index); }

    // Fresh copies of the items at positions start .. start + count - 1 that exist.
    bool fillPage(CData_Rsp_requestChildItems* page, unsigned int start, unsigned int count) const;

    // True for a folder name a request may step into: plain, not "." or "..".
    static bool isSteppableName(const String& name);

    TAVREL_DECLARE_ALLOCATOR("CMediaFolderModel")

private:
    Array<CData_MediaItem> m_aryItems; // owned, the last listing
};

} // namespace Tavrel
