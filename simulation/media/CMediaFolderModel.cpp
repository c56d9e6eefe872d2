// The simulated media services' folder listings.
#include "simulation/media/CMediaFolderModel.h"

#include <string>

#include "features/media/common/MediaPath.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// An entry of a folder inside the root stays inside unless it is a link that leads out.
bool staysInside(const CFolder::tagEntry& entry, const std::string& resolvedRoot)
{
    // list has already found the folder itself inside the root, so a plain entry needs no path
    // resolving; only a link can lead elsewhere.
    if (!entry.bLink) {
        return true;
    }
    std::string resolved;
    // A link that cannot be resolved, such as one whose target is gone, counts as outside and is
    // passed over.
    return MediaPath::resolve(entry.strPath, resolved) && MediaPath::isInside(resolved, resolvedRoot);
}

// The property keys of the answer items, made once.
const String KEY_NAME(L"name");
const String KEY_ARTIST(L"artist");
const String KEY_ALBUM(L"album");
const String KEY_SONG_PATH(L"songpath");
const String KEY_FAVORITE(L"favorite");
const String KEY_TOTAL_TIME(L"totaltime");
const String KEY_VIDEO_PATH(L"videopath");
const String KEY_IMAGE_PATH(L"imagepath");
const String KEY_THUMBNAIL_PATH(L"thumbnailpath");
const String VALUE_FALSE(L"false");

} // namespace

const wchar_t* const CMediaFolderModel::SAMPLE_ARTIST = L"Tavrel Sample Artist";

CMediaFolderModel::CMediaFolderModel() : m_pFolder(NULL), m_aryTaken(), m_strArtist(), m_strAlbum() {}

CMediaFolderModel::~CMediaFolderModel()
{
    clear();
}

void CMediaFolderModel::clear()
{
    // The taken entries are indexes into m_pFolder's entry list, so both go together. The song
    // labels stay until the next listing sets them.
    m_aryTaken.clear();
    delete m_pFolder;
    m_pFolder = NULL;
}

bool CMediaFolderModel::isSteppableName(const String& name)
{
    return MediaPath::isPlainFileName(name);
}

bool CMediaFolderModel::list(const String& folder, const String& root, const tagListing& listing)
{
    // Clearing comes before the checks, so a refused folder leaves nothing of the former listing
    // behind.
    clear();
    std::string resolvedRoot;
    std::string resolvedFolder;
    // Both paths are compared in resolved form, so a folder is judged by where it really leads.
    // The equality test admits the root itself.
    if (!MediaPath::resolve(root, resolvedRoot) || !MediaPath::resolve(folder, resolvedFolder) ||
        (resolvedFolder != resolvedRoot && !MediaPath::isInside(resolvedFolder, resolvedRoot))) {
        CLog::info(L"HMIApp", L"CMediaFolderModel: %ls is outside %ls, not listed", folder.getBuffer(), root.getBuffer());
        return false;
    }
    m_pFolder = new CFolder();
    if (m_pFolder == NULL || !m_pFolder->open(folder)) {
        clear();
        return false;
    }
    // The labels are copied because makeItem needs them later, when listing may be gone. Artist
    // and album fall back to the same sample text.
    m_strArtist = listing.strArtist.isEmpty() ? String(SAMPLE_ARTIST) : listing.strArtist;
    m_strAlbum = listing.strAlbum.isEmpty() ? String(SAMPLE_ARTIST) : listing.strAlbum;
    const Array2<CFolder::tagEntry>& found = m_pFolder->getEntryList();
    for (unsigned int i = 0; i < found.getCount(); ++i) {
        const CFolder::tagEntry& entry = found.getItemRef(i);
        EMediaItemType type = entry.bFolder ? listing.eFolderType : listing.eFileType;
        // The kind is tested first, so no link is resolved for an entry that is not wanted anyway.
        if (type == MEDIA_ITEM_NONE || !staysInside(entry, resolvedRoot)) {
            continue;
        }
        // The place among all entries is kept, not the place among those taken. With one folder
        // followed by two files and only files taken, index 0 holds entry 1 and gets id 2.
        tagTaken taken = {i, type};
        if (!m_aryTaken.addItem(taken)) {
            return false;
        }
    }
    return true;
}

CData_MediaItem* CMediaFolderModel::makeItem(unsigned int index) const
{
    if (index >= m_aryTaken.getCount() || m_pFolder == NULL) {
        return NULL;
    }
    tagTaken taken = m_aryTaken.getItem(index);
    const CFolder::tagEntry& entry = m_pFolder->getEntryList().getItemRef(taken.uiEntry);
    CData_MediaItem* item = new CData_MediaItem();
    if (item == NULL) {
        return NULL;
    }
    // Must match getID, so that an id from a page and one from the list mean the same entry.
    item->m_uiID = taken.uiEntry + 1;
    item->m_eType = taken.eType;
    bool ok = true;
    if (entry.bFolder) {
        ok = item->addProperty(KEY_NAME, entry.strName);
    } else {
        ok = item->addProperty(KEY_NAME, CPath::getFileTitle(entry.strName));
        switch (taken.eType) {
        case MEDIA_ITEM_AUDIO_SONG:
            // The chain stops at the first property that cannot be added. The total time is made
            // up from the path, so it stays the same for a file: a path of length 25 gives 125.
            ok = ok && item->addProperty(KEY_ARTIST, m_strArtist) && item->addProperty(KEY_ALBUM, m_strAlbum) &&
                 item->addProperty(KEY_SONG_PATH, entry.strPath) && item->addProperty(KEY_FAVORITE, VALUE_FALSE) &&
                 item->addProperty(KEY_TOTAL_TIME, String::toString(static_cast<int>(entry.strPath.length()) + 100));
            break;
        case MEDIA_ITEM_VIDEO_FILE:
            // No separate thumbnail exists; the file's own path stands in for it, as for images
            // below.
            ok = ok && item->addProperty(KEY_VIDEO_PATH, entry.strPath) &&
                 item->addProperty(KEY_THUMBNAIL_PATH, entry.strPath);
            break;
        case MEDIA_ITEM_IMAGE_FILE:
            ok = ok && item->addProperty(KEY_IMAGE_PATH, entry.strPath) &&
                 item->addProperty(KEY_THUMBNAIL_PATH, entry.strPath);
            break;
        default:
            break;
        }
    }
    // An item lacking some of its properties is never handed out; it is freed here and the caller
    // sees NULL.
    if (!ok) {
        delete item;
        return NULL;
    }
    return item;
}

bool CMediaFolderModel::fillPage(CData_Rsp_requestChildItems* page, unsigned int start, unsigned int count) const
{
    unsigned int size = getCount();
    // Written as a difference because start + count can wrap: with start 5 and count 4294967295
    // the sum would be 4 and the page empty, while this form runs to the end of the list. A start
    // past the end adds nothing and still succeeds.
    for (unsigned int i = start; i < size && i - start < count; ++i) {
        CData_MediaItem* item = makeItem(i);
        if (item == NULL) {
            return false;
        }
        if (!page->m_aryItems.addItem(item)) {
            // The page did not take this item, so it is freed here. Items added before it stay in
            // the page.
            delete item;
            return false;
        }
    }
    return true;
}

} // namespace Tavrel
