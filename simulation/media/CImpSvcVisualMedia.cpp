// The simulated video and image services.
#include "simulation/media/CImpSvcVisualMedia.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

namespace {
// Serves video and image browsing with one shared class, set up by a constant description for each
// kind of media. The count call lists a folder into the model and the page call reads from that
// listing, so a count has to come before its pages. Both hand a record back to their caller and do
// not send it themselves. The video playback commands at the end write a log line and keep no
// playback state.
const wchar_t* const TAG = L"HMIApp";

// The item types tell count which listing is meant, so within one description they must differ
// from each other. The last text is a format string and has to match the two long values given by
// logSync.
const tagVisualMedia VIDEO = {L"CImpSvcVideo",
                              L"video_root",
                              MEDIA_ITEM_ROOT_VIDEO_ALL,
                              MEDIA_ITEM_ROOT_VIDEO_FOLDER,
                              MEDIA_ITEM_VIDEO_FOLDER,
                              MEDIA_ITEM_VIDEO_FILE,
                              true,
                              L"CImpSvcVideo::syncDBToMediaServer: eDeviceType(%ld) eMediaType (%ld)"};
// Differs from the video description also in that searches are not logged.
const tagVisualMedia IMAGE = {L"CImpSvcImage",
                              L"image_root",
                              MEDIA_ITEM_ROOT_IMAGE_ALL,
                              MEDIA_ITEM_ROOT_IMAGE_FOLDER,
                              MEDIA_ITEM_IMAGE_FOLDER,
                              MEDIA_ITEM_IMAGE_FILE,
                              false,
                              L"CImpSvcImage::syncDBToMediaServer: eDeviceType(%ld) eMediaType (%ld) "};
} // namespace

// The first listing is made here, so pages can be read before any count request.
CVisualMediaBrowsing::CVisualMediaBrowsing(const tagVisualMedia& media) : m_media(media)
{
    m_strRootSetting = CLogicParser::getInstance()->getUserItemString(L"MIMSEY_MEDIA", m_media.rootKey);
    listAll();
}

// Goes back to the root and lists files without asking for folders, unlike the listing that count
// prepares for folder browsing. The root path is rebuilt from the setting without adding a
// separator.
void CVisualMediaBrowsing::listAll()
{
    m_strRootPath = CPath::getApplicationFolder() + m_strRootSetting;
    m_strCurrentFolder = m_strRootPath;
    CMediaFolderModel::tagListing files;
    files.eFileType = m_media.fileType;
    m_model.list(m_strRootPath, m_strRootPath, files);
}

// Compares the parent's type with the description to choose the folder. A folder item is resolved
// by name against m_strCurrentFolder, so requests must go down level by level: from "root", the
// names "a" and then "b" lead to "root//a//b". NULL is returned for a NULL parent or a failed
// allocation.
CData_Rsp_requestChildItemCount* CVisualMediaBrowsing::count(CDataMediaItem* parent, unsigned int callerId)
{
    CLog::info(TAG, L"%ls::requestChildItemCount: Type(%ld) Token(%ld)", m_media.name,
               static_cast<long>(parent != NULL ? parent->getType() : 0), static_cast<long>(callerId));
    if (parent == NULL) {
        return NULL;
    }
    CData_Rsp_requestChildItemCount* record = new CData_Rsp_requestChildItemCount();
    if (record == NULL) {
        return NULL;
    }
    record->setParent(parent);
    CMediaFolderModel::tagListing all;
    all.eFileType = m_media.fileType;
    all.eFolderType = m_media.folderType;
    EMediaItemType type = parent->getType();
    if (type == m_media.allRoot) {
        listAll();
    } else if (type == m_media.folderRoot) {
        // Returning to the root item is what resets the path after stepping into folders.
        m_strCurrentFolder = m_strRootPath;
        m_model.list(m_strCurrentFolder, m_strRootPath, all);
    } else if (type == m_media.folderType) {
        // A name from the caller steps one folder down, never up or across.
        if (CMediaFolderModel::isSteppableName(parent->getName())) {
            m_strCurrentFolder = m_strCurrentFolder + L"//" + parent->getName();
            // The listing is still given m_strRootPath as its root, however deep the current
            // folder is.
            m_model.list(m_strCurrentFolder, m_strRootPath, all);
        } else {
            CLog::info(TAG, L"%ls::requestChildItemCount: folder name refused", m_media.name);
            // Emptying the model makes the count below 0 and the following pages empty; the
            // current folder is not moved.
            m_model.clear();
        }
    } else {
        // An unknown type leaves the model alone, so pages asked for afterwards still come from
        // the earlier listing.
        record->m_uiCount = 0;
        return record;
    }
    record->m_uiCount = m_model.getCount();
    return record;
}

// The parent is logged and echoed but does not select the items, which come from the last listing.
// A NULL parent is logged as type 0 and gives NULL.
CData_Rsp_requestChildItems* CVisualMediaBrowsing::page(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                                        unsigned int callerId)
{
    CLog::info(TAG, L"%ls::requestChildItems: Type(%ld) StartIndex(%ld) Count(%d) Token(%ld)", m_media.name,
               static_cast<long>(parent != NULL ? parent->getType() : 0), static_cast<long>(start),
               static_cast<int>(count), static_cast<long>(callerId));
    if (parent == NULL) {
        return NULL;
    }
    CData_Rsp_requestChildItems* record = new CData_Rsp_requestChildItems();
    if (record == NULL) {
        return NULL;
    }
    record->setParent(parent);
    record->m_uiStartIndex = start;
    m_model.fillPage(record, start, count);
    return record;
}

void CVisualMediaBrowsing::logSearch() const
{
    if (m_media.logsSearch) {
        CLog::info(TAG, L"%ls::searchChildItem", m_media.name);
    }
}

// The whole line comes from the description, so each kind of media keeps its own wording.
void CVisualMediaBrowsing::logSync(EMediaDeviceType type, ESyncToMediaMode mode) const
{
    CLog::info(TAG, m_media.syncLine, static_cast<long>(type), static_cast<long>(mode));
}

// --- video ---

TAVREL_IMPSVC_DEFINE(Video)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Video)

CImpSvcVideo::CImpSvcVideo() : CVisualMediaService<ISvcBaseVideo, CAbstSvcBaseVideo>(VIDEO), m_bAvailable(false) {}

CImpSvcVideo::~CImpSvcVideo() {}

// A NULL item means going on with the current video, so it is passed to resume and leaves two log
// lines.
unsigned int CImpSvcVideo::play(CDataMediaItem* item, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::play: Token(%ld)", static_cast<long>(callerId));
    if (item == NULL) {
        resume(callerId);
    }
    return 0;
}

// Like the commands after it, this logs and returns 0 without sending a signal or a response. The
// caller id is cast because %ld expects a long, which can be wider than an unsigned int.
unsigned int CImpSvcVideo::pause(unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::pause: Token(%ld)", static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::resume(unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::resume: Token(%ld)", static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::stop(unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::stop: Token(%ld)", static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::playNext(unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::playNext: Token(%ld)", static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::playPrevious(unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::playPrevious: Token(%ld)", static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::setSpeed(float speed, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::setSpeed: Speed(%f) Token(%ld)", static_cast<double>(speed),
               static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::playForward(unsigned int speed, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::playForward: Speed(%ld) Token(%ld)", static_cast<long>(speed),
               static_cast<long>(callerId));
    return 0;
}

unsigned int CImpSvcVideo::playBackward(unsigned int speed, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::playBackward: Speed(%ld) Token(%ld)", static_cast<long>(speed),
               static_cast<long>(callerId));
    return 0;
}

// The position is not stored, so a later command cannot refer to it.
unsigned int CImpSvcVideo::seekTo(unsigned int second, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcVideo::seekTo: Second(%ld) Token(%ld)", static_cast<long>(second),
               static_cast<long>(callerId));
    return 0;
}

// --- image ---

TAVREL_IMPSVC_DEFINE(Image)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Image)

CImpSvcImage::CImpSvcImage() : CVisualMediaService<ISvcBaseImage, CAbstSvcBaseImage>(IMAGE), m_bAvailable(false) {}

// Nothing to release here; the model and the path strings belong to the browsing code and clean up
// after themselves.
CImpSvcImage::~CImpSvcImage() {}

} // namespace Tavrel
