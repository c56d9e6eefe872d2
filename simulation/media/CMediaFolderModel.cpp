// The simulated media services' folder listings.
#include "simulation/media/CMediaFolderModel.h"

#include <sys/stat.h>

#include <string>

#include "features/media/common/MediaPath.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {

// An entry of a folder inside the root stays inside unless it is a link that leads out.
bool staysInside(const String& path, const std::string& resolvedRoot)
{
    struct stat st;
    if (lstat(path.toUTF8().c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISLNK(st.st_mode)) {
        return true;
    }
    std::string resolved;
    return MediaPath::resolve(path, resolved) && MediaPath::isInside(resolved, resolvedRoot);
}

} // namespace

const wchar_t* const CMediaFolderModel::SAMPLE_ARTIST = L"Tavrel Sample Artist";

CMediaFolderModel::CMediaFolderModel() : m_aryItems() {}

CMediaFolderModel::~CMediaFolderModel() {}

void CMediaFolderModel::clear()
{
    m_aryItems.clear();
}

bool CMediaFolderModel::isSteppableName(const String& name)
{
    return MediaPath::isPlainFileName(name);
}

bool CMediaFolderModel::list(const String& folder, const String& root, const tagListing& listing)
{
    clear();
    std::string resolvedRoot;
    std::string resolvedFolder;
    if (!MediaPath::resolve(root, resolvedRoot) || !MediaPath::resolve(folder, resolvedFolder) ||
        (resolvedFolder != resolvedRoot && !MediaPath::isInside(resolvedFolder, resolvedRoot))) {
        CLog::info(L"HMIApp", L"CMediaFolderModel: %ls is outside %ls, not listed", folder.getBuffer(), root.getBuffer());
        return false;
    }
    CFolder listed;
    if (!listed.open(folder)) {
        return false;
    }
    for (unsigned int i = 0; i < listed.getEntryCount(); ++i) {
        CFolder::tagEntry entry = listed.getEntryByIndex(i);
        EMediaItemType type = entry.bFolder ? listing.eFolderType : listing.eFileType;
        if (type == MEDIA_ITEM_NONE || !staysInside(entry.strPath, resolvedRoot)) {
            continue;
        }
        CData_MediaItem* item = new CData_MediaItem();
        if (item == NULL) {
            return false;
        }
        item->m_uiID = i + 1;
        item->m_eType = type;
        bool ok = true;
        if (entry.bFolder) {
            ok = item->addProperty(L"name", entry.strName);
        } else {
            ok = item->addProperty(L"name", CPath::getFileTitle(entry.strName));
            switch (type) {
            case MEDIA_ITEM_AUDIO_SONG:
                ok = ok && item->addProperty(L"artist", listing.strArtist.isEmpty() ? String(SAMPLE_ARTIST) : listing.strArtist) &&
                     item->addProperty(L"album", listing.strAlbum.isEmpty() ? String(SAMPLE_ARTIST) : listing.strAlbum) &&
                     item->addProperty(L"songpath", entry.strPath) && item->addProperty(L"favorite", L"false") &&
                     item->addProperty(L"totaltime", String::format(L"%d", static_cast<int>(entry.strPath.length()) + 100));
                break;
            case MEDIA_ITEM_VIDEO_FILE:
                ok = ok && item->addProperty(L"videopath", entry.strPath) && item->addProperty(L"thumbnailpath", entry.strPath);
                break;
            case MEDIA_ITEM_IMAGE_FILE:
                ok = ok && item->addProperty(L"imagepath", entry.strPath) && item->addProperty(L"thumbnailpath", entry.strPath);
                break;
            default:
                break;
            }
        }
        if (!ok || !m_aryItems.addItem(item)) {
            delete item;
            return false;
        }
    }
    return true;
}

bool CMediaFolderModel::fillPage(CData_Rsp_requestChildItems* page, unsigned int start, unsigned int count) const
{
    unsigned int size = m_aryItems.getCount();
    for (unsigned int i = start; i < size && i - start < count; ++i) {
        CData_MediaItem* listed = m_aryItems.getItem(i);
        CData_MediaItem* copy = new CData_MediaItem();
        if (copy == NULL) {
            return false;
        }
        copy->m_uiID = listed->m_uiID;
        copy->m_eType = listed->m_eType;
        listed->m_mapProperty.resetIterator();
        while (listed->m_mapProperty.hasNext()) {
            MapMediaProperty::tagPair pair = listed->m_mapProperty.next();
            if (pair.pKey != NULL && pair.pValue != NULL) {
                copy->addProperty(*pair.pKey, *pair.pValue);
            }
        }
        if (!page->m_aryItems.addItem(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

} // namespace Tavrel
