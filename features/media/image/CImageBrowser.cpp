// The image feature's browser.
#include "features/media/image/CImageBrowser.h"

#include "containers/Metatype.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/image/CLogicBaseImage.h"

namespace Tavrel {

CImageBrowser::CImageBrowser()
    : CMediaBrowser(), IEventListener(), m_pThumbnailService(new CImageThumbnailService()), m_aryDeletingPaths(),
      m_aryDeletingTimes()
{
}

CImageBrowser::~CImageBrowser()
{
    delete m_pThumbnailService;
    m_pThumbnailService = NULL;
}

CImageBrowser* CImageBrowser::createObject()
{
    return new CImageBrowser();
}

bool CImageBrowser::initialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->addEventListener(this);
    }
    if (m_pThumbnailService != NULL) {
        m_pThumbnailService->addEventListener(this);
    }
    if (CAbstSvcBaseImage::getInstance() != NULL) {
        CAbstSvcBaseImage::getInstance()->addEventListener(this);
    }
    return true;
}

void CImageBrowser::unInitialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->removeEventListener(this);
    }
    if (m_pThumbnailService != NULL) {
        m_pThumbnailService->removeEventListener(this);
        m_pThumbnailService->stop();
        m_pThumbnailService->clearAllConvertTasks();
    }
    if (CAbstSvcBaseImage::getInstance() != NULL) {
        CAbstSvcBaseImage::getInstance()->removeEventListener(this);
    }
}

void CImageBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (Pattern::isSender(sender, CAbstSvcBaseImage::getInstance())) {
        switch (id) {
        case 1: onRspRequestChildItemCount(data); break;
        case 2: onRspRequestChildItems(data); break;
        case 3: onRspSearchChildItem(data); break;
        case 4: onRspRequestSearchedChildItemResult(data); break;
        case 2007: onSigBrowserError(data); break;
        default: break;
        }
    } else if (Pattern::isSender(sender, m_pCopyService)) {
        routeCopySignal(id, data);
    } else if (Pattern::isSender(sender, m_pThumbnailService)) {
        if (id == CImageThumbnailService::SIG_GENERATE_THUMBNAIL_COMPLETE) {
            onSigGenerateThumbnailComplete(data);
        } else if (id == CImageThumbnailService::SIG_DELETE_THUMBNAIL_COMPLETE) {
            onSigDeleteThumbnailComplete(data);
        }
    }
}

void CImageBrowser::raise(unsigned int eventId, Object* payload)
{
    CLogicBaseImage* logic = CLogicBaseImage::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, payload);
    }
}

bool CImageBrowser::isImage(Object* copyRecord)
{
    return static_cast<CData_Sig_copyFileBase*>(copyRecord)->m_eMediaType == MEDIA_TYPE_IMAGE;
}

// --- configuration ---

void CImageBrowser::setThumbnailThreadPriority(int priority) { m_pThumbnailService->setThreadAttribute(priority); }
void CImageBrowser::setThumbnailWidth(unsigned int v) { m_pThumbnailService->setThumbnailWidth(v); }
unsigned int CImageBrowser::getThumbnailWidth() const { return m_pThumbnailService->getThumbnailWidth(); }
void CImageBrowser::setThumbnailHeight(unsigned int v) { m_pThumbnailService->setThumbnailHeight(v); }
unsigned int CImageBrowser::getThumbnailHeight() const { return m_pThumbnailService->getThumbnailHeight(); }
void CImageBrowser::setThumbnailTargetFolder(const String& f) { m_pThumbnailService->setThumbnailTargetFolder(f); }
String CImageBrowser::getThumbnailTargetFolder() const { return m_pThumbnailService->getThumbnailTargetFolder(); }
void CImageBrowser::setThumbnailCapacity(unsigned int v) { m_pThumbnailService->setThumbnailCapacity(v); }
unsigned int CImageBrowser::getThumbnailCapacity() const { return m_pThumbnailService->getThumbnailCapacity(); }

// --- hooks ---

void CImageBrowser::_requestChildItemCount(CDataMediaItem* parent)
{
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (service != NULL) {
        service->requestChildItemCount(parent, 0);
    }
}

void CImageBrowser::_requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pCurrentParent != NULL && m_pCurrentParent->getChildRealSize() == 0) {
        raise(4, NULL);
    }
    unsigned int slots = m_pCurrentParent != NULL ? m_pCurrentParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (service != NULL) {
        service->requestChildItems(parent, start, count, 0);
    }
}

void CImageBrowser::_searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag)
{
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (service != NULL) {
        service->searchChildItem(parent, keyword, flag, 0);
    }
}

void CImageBrowser::_requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pSearchParent != NULL && m_pSearchParent->getChildRealSize() == 0) {
        raise(15, NULL);
    }
    unsigned int slots = m_pSearchParent != NULL ? m_pSearchParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (service != NULL) {
        service->requestSearchedChildItemResult(parent, start, count, 0);
    }
}

void CImageBrowser::_preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type)
{
    if (type == MEDIA_TYPE_IMAGE) {
        Metatype<unsigned int> media(MEDIA_TYPE_IMAGE); // valid during the dispatch
        raise(37, &media);
    }
    // The thumbnails go once the base has said which files it deleted: it keeps a selected file
    // that lies outside the media root, and that file keeps its thumbnail.
    m_aryDeletingPaths.clear();
    m_aryDeletingTimes.clear();
    for (unsigned int i = 0; parent != NULL && i < parent->getChildSize(); ++i) {
        CDataMediaItem* child = parent->getChildByIndex(i);
        if (child != NULL && child->getSelected() && child->getType() == MEDIA_ITEM_IMAGE_FILE) {
            CDataImageFile* image = static_cast<CDataImageFile*>(child);
            m_aryDeletingPaths.addItem(image->getImagePath());
            m_aryDeletingTimes.addItem(image->getLastModifyTime());
        }
    }
}

void CImageBrowser::_deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type)
{
    for (unsigned int i = 0; i < m_aryDeletingPaths.getCount(); ++i) {
        String path = m_aryDeletingPaths.getItem(i);
        for (unsigned int k = 0; k < deletedPaths.getCount(); ++k) {
            if (deletedPaths.getItem(k) == path) {
                m_pThumbnailService->clearThumbnail(path, m_aryDeletingTimes.getItem(i));
                break;
            }
        }
    }
    m_aryDeletingPaths.clear();
    m_aryDeletingTimes.clear();
    if (type != MEDIA_TYPE_IMAGE) {
        return;
    }
    Metatype<unsigned int> media(MEDIA_TYPE_IMAGE);
    raise(38, &media);
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    CDataMediaDevice* active = devices != NULL ? devices->findActiveDeviceByMediaType(MEDIA_TYPE_IMAGE) : NULL;
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (active != NULL && service != NULL) {
        service->syncToMediaServer(active->getDeviceType(), deletedPaths, SYNC_FILES_DELETED, 0);
    }
}

void CImageBrowser::_onRspRequestChildItemCount(Object*)
{
    m_pThumbnailService->stop();
    m_pThumbnailService->clearAllConvertTasks();
    if (!m_pThumbnailService->getThumbnailTargetFolder().isEmpty()) {
        m_pThumbnailService->start();
    }
    raise(3, NULL);
}

void CImageBrowser::_onRspRequestChildItems(Object*)
{
    if (!isComplete(m_pCurrentParent)) {
        raise(5, NULL);
        return;
    }
    if (!m_pThumbnailService->getThumbnailTargetFolder().isEmpty()) {
        for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
            CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
            if (child != NULL && child->getType() == MEDIA_ITEM_IMAGE_FILE) {
                m_pThumbnailService->addConvertTask(static_cast<CDataImageFile*>(child));
            }
        }
    }
    raise(6, NULL);
}

void CImageBrowser::_onRspSearchChildItem(Object*)
{
    raise(14, NULL);
}

void CImageBrowser::_onRspRequestSearchedChildItemResult(Object*)
{
    raise(isComplete(m_pSearchParent) ? 17 : 16, NULL);
}

void CImageBrowser::syncCopied()
{
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    ISvcBaseImage* service = CAbstSvcBaseImage::getService();
    if (devices != NULL && service != NULL && m_pCopyService != NULL) {
        service->syncToMediaServer(devices->getDiskBrowser().getDeviceType(), m_pCopyService->m_aryCopiedFile,
                                   SYNC_FILES_COPIED, 0);
    }
}

void CImageBrowser::_onSigCopyFileStart(Object* record)
{
    if (isImage(record)) {
        raise(30, record);
    }
}

void CImageBrowser::_onSigCopyFileProgressChanged(Object* record)
{
    if (isImage(record)) {
        raise(31, record);
    }
}

void CImageBrowser::_onSigCopyFileComplete(Object* record)
{
    if (isImage(record)) {
        raise(32, NULL);
        syncCopied();
    }
}

void CImageBrowser::_onSigCopyFileCanceled(Object* record)
{
    if (isImage(record)) {
        raise(33, NULL);
        syncCopied();
    }
}

void CImageBrowser::_onSigCopyFileFailed(Object* record)
{
    if (isImage(record)) {
        raise(34, record);
    }
}

void CImageBrowser::_onSigCopyFileNotifyFileSize(Object* record)
{
    if (isImage(record)) {
        raise(35, record);
    }
}

void CImageBrowser::_onSigCopyorSkipFile(Object* record)
{
    if (isImage(record)) {
        raise(36, record);
    }
}

void CImageBrowser::_onSigBrowserError(Object* record)
{
    if (static_cast<CData_Sig_Media_browserError*>(record)->m_eMediaType == MEDIA_TYPE_IMAGE) {
        raise(42, record);
    }
}

// --- thumbnails ---

void CImageBrowser::onSigGenerateThumbnailComplete(Object* data)
{
    CData_Sig_generateThumbnailComplete* record = static_cast<CData_Sig_generateThumbnailComplete*>(data);
    if (record == NULL || m_pCurrentParent == NULL) {
        return;
    }
    for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
        CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
        if (child == NULL || child != record->m_pItem) {
            continue;
        }
        // A re-counted folder may hold a new item at the old address: the image must match too.
        CDataImageFile* image = static_cast<CDataImageFile*>(child);
        if (child->getType() != MEDIA_ITEM_IMAGE_FILE || image->getImagePath() != record->m_strImagePath) {
            return;
        }
        image->setThumbnailPath(m_pThumbnailService->getThumbnailFullPath(record->m_strThumbnailName));
        raise(40, record);
        return;
    }
}

void CImageBrowser::onSigDeleteThumbnailComplete(Object* data)
{
    CData_Sig_deleteThumbnailComplete* record = static_cast<CData_Sig_deleteThumbnailComplete*>(data);
    if (record == NULL || m_pCurrentParent == NULL) {
        return;
    }
    String full = m_pThumbnailService->getThumbnailFullPath(record->m_strThumbnailName);
    for (unsigned int i = 0; i < m_pCurrentParent->getChildSize(); ++i) {
        CDataMediaItem* child = m_pCurrentParent->getChildByIndex(i);
        if (child != NULL && child->getType() == MEDIA_ITEM_IMAGE_FILE &&
            static_cast<CDataImageFile*>(child)->getThumbnailPath() == full) {
            static_cast<CDataImageFile*>(child)->setThumbnailPath(String());
            raise(41, record);
            return;
        }
    }
}

} // namespace Tavrel
