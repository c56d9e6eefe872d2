// CMediaFolderModel: the simulated media services' listing of a real folder, and the page
// answers made from it. Used by the simulated video, image and audio services.
#pragma once

#include "containers/Array2.h"
#include "features/media/common/MediaRecords.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"
#include "platform/framework/io/CFolder.h"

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
    unsigned int getCount() const { return m_aryTaken.getCount(); }
    // The id and kind of the listed entry at index; 0 and MEDIA_ITEM_NONE past the count.
    unsigned int getID(unsigned int index) const { return index < getCount() ? m_aryTaken.getItem(index).uiEntry + 1 : 0; }
    EMediaItemType getType(unsigned int index) const
    {
        return index < getCount() ? m_aryTaken.getItem(index).eType : MEDIA_ITEM_NONE;
    }
    // A new answer item for the entry at index, which the caller owns; NULL past the count or
    // when memory runs out.
    CData_MediaItem* makeItem(unsigned int index) const;

    // New items for the positions start .. start + count - 1 that exist.
    bool fillPage(CData_Rsp_requestChildItems* page, unsigned int start, unsigned int count) const;

    // True for a folder name a request may step into: plain, not "." or "..".
    static bool isSteppableName(const String& name);

    TAVREL_DECLARE_ALLOCATOR("CMediaFolderModel")

private:
    // One listed entry: its place in the folder's listing and the kind it is answered as; its
    // answer item is made when a page asks for it.
    struct tagTaken {
        unsigned int uiEntry;
        EMediaItemType eType;
    };

    CFolder* m_pFolder;            // owned: the last listing of the folder
    Array2<tagTaken> m_aryTaken;   // the entries listed, in name order
    String m_strArtist;            // the song labels of the last listing
    String m_strAlbum;
};

} // namespace Tavrel
