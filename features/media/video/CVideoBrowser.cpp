// The video feature's browser.
#include "features/media/video/CVideoBrowser.h"

#include "containers/Metatype.h"
#include "features/media/video/CAbstSvcBaseVideo.h"
#include "features/media/video/CLogicBaseVideo.h"
#include "features/media/device/CLogicBaseMediaDevice.h"

namespace Tavrel {

CVideoBrowser::CVideoBrowser() : CMediaBrowser(), IEventListener() {}

CVideoBrowser::~CVideoBrowser() {}

CVideoBrowser* CVideoBrowser::createObject()
{
    return new CVideoBrowser();
}

bool CVideoBrowser::initialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->addEventListener(this);
    }
    if (CAbstSvcBaseVideo::getInstance() != NULL) {
        CAbstSvcBaseVideo::getInstance()->addEventListener(this);
    }
    return true;
}

void CVideoBrowser::unInitialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->removeEventListener(this);
    }
    if (CAbstSvcBaseVideo::getInstance() != NULL) {
        CAbstSvcBaseVideo::getInstance()->removeEventListener(this);
    }
}

void CVideoBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (Pattern::isSender(sender, CAbstSvcBaseVideo::getInstance())) {
        switch (id) {
        case 1: onRspRequestChildItemCount(data); break;
        case 2: onRspRequestChildItems(data); break;
        case 3: onRspSearchChildItem(data); break;
        case 4: onRspRequestSearchedChildItemResult(data); break;
        case 1002: onSigThumbnailReady(data); break;
        case 2007: onSigBrowserError(data); break;
        default: break;
        }
    } else if (Pattern::isSender(sender, m_pCopyService)) {
        routeCopySignal(id, data);
    }
}

void CVideoBrowser::raise(unsigned int eventId, Object* payload)
{
    CLogicBaseVideo* logic = CLogicBaseVideo::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, payload);
    }
}

bool CVideoBrowser::isVideo(Object* copyRecord)
{
    return static_cast<CData_Sig_copyFileBase*>(copyRecord)->m_eMediaType == MEDIA_TYPE_VIDEO;
}

void CVideoBrowser::_requestChildItemCount(CDataMediaItem* parent)
{
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (service != NULL) {
        service->requestChildItemCount(parent, 0);
    }
}

void CVideoBrowser::_requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pCurrentParent != NULL && m_pCurrentParent->getChildRealSize() == 0) {
        raise(11, NULL);
    }
    unsigned int slots = m_pCurrentParent != NULL ? m_pCurrentParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (service != NULL) {
        service->requestChildItems(parent, start, count, 0);
    }
}

void CVideoBrowser::_searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag)
{
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (service != NULL) {
        service->searchChildItem(parent, keyword, flag, 0);
    }
}

void CVideoBrowser::_requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pSearchParent != NULL && m_pSearchParent->getChildRealSize() == 0) {
        raise(15, NULL);
    }
    unsigned int slots = m_pSearchParent != NULL ? m_pSearchParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (service != NULL) {
        service->requestSearchedChildItemResult(parent, start, count, 0);
    }
}

void CVideoBrowser::_preDeleteSelectedItemsFromDisk(CDataMediaItem*, EMediaType type)
{
    if (type == MEDIA_TYPE_VIDEO) {
        Metatype<unsigned int> media(MEDIA_TYPE_VIDEO); // valid during the dispatch
        raise(37, &media);
    }
}

void CVideoBrowser::_deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type)
{
    if (type != MEDIA_TYPE_VIDEO) {
        return;
    }
    Metatype<unsigned int> media(MEDIA_TYPE_VIDEO);
    raise(38, &media);
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    CDataMediaDevice* active = devices != NULL ? devices->findActiveDeviceByMediaType(MEDIA_TYPE_VIDEO) : NULL;
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (active != NULL && service != NULL) {
        service->syncToMediaServer(active->getDeviceType(), deletedPaths, SYNC_FILES_DELETED, 0);
    }
}

void CVideoBrowser::_onRspRequestChildItemCount(Object*)
{
    raise(10, NULL);
}

void CVideoBrowser::_onRspRequestChildItems(Object*)
{
    raise(isComplete(m_pCurrentParent) ? 13 : 12, NULL);
}

void CVideoBrowser::_onRspSearchChildItem(Object*)
{
    raise(14, NULL);
}

void CVideoBrowser::_onRspRequestSearchedChildItemResult(Object*)
{
    raise(isComplete(m_pSearchParent) ? 17 : 16, NULL);
}

void CVideoBrowser::syncCopied()
{
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    ISvcBaseVideo* service = CAbstSvcBaseVideo::getService();
    if (devices != NULL && service != NULL && m_pCopyService != NULL) {
        service->syncToMediaServer(devices->getDiskBrowser().getDeviceType(), m_pCopyService->m_aryCopiedFile,
                                   SYNC_FILES_COPIED, 0);
    }
}

void CVideoBrowser::_onSigCopyFileStart(Object* record)
{
    if (isVideo(record)) {
        raise(30, record);
    }
}

void CVideoBrowser::_onSigCopyFileProgressChanged(Object* record)
{
    if (isVideo(record)) {
        raise(31, record);
    }
}

void CVideoBrowser::_onSigCopyFileComplete(Object* record)
{
    if (isVideo(record)) {
        raise(32, NULL);
        syncCopied();
    }
}

void CVideoBrowser::_onSigCopyFileCanceled(Object* record)
{
    if (isVideo(record)) {
        raise(33, NULL);
        syncCopied();
    }
}

void CVideoBrowser::_onSigCopyFileFailed(Object* record)
{
    if (isVideo(record)) {
        raise(34, NULL);
    }
}

void CVideoBrowser::_onSigCopyFileNotifyFileSize(Object* record)
{
    if (isVideo(record)) {
        raise(35, record);
    }
}

void CVideoBrowser::_onSigCopyorSkipFile(Object* record)
{
    if (isVideo(record)) {
        raise(36, record);
    }
}

void CVideoBrowser::_onSigBrowserError(Object* record)
{
    if (static_cast<CData_Sig_Media_browserError*>(record)->m_eMediaType == MEDIA_TYPE_VIDEO) {
        raise(39, record);
    }
}

void CVideoBrowser::onSigThumbnailReady(Object* record)
{
    CData_Sig_Video_thumbnail* thumbnail = static_cast<CData_Sig_Video_thumbnail*>(record);
    if (thumbnail == NULL || m_pCurrentParent == NULL) {
        return;
    }
    CDataMediaItem* child = m_pCurrentParent->getChildByID(thumbnail->m_uiItemID);
    // Only a video file has a thumbnail path; a folder with that id is left alone.
    if (child == NULL || child->getType() != MEDIA_ITEM_VIDEO_FILE) {
        return;
    }
    static_cast<CDataVideoFile*>(child)->setThumbnailPath(thumbnail->m_strThumbnailPath);
    raise(20, NULL);
}

} // namespace Tavrel
