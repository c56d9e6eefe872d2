// The audio feature's browser.
#include "features/media/audio/CAudioBrowser.h"

#include "containers/Metatype.h"
#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/device/CLogicBaseMediaDevice.h"

namespace Tavrel {

CAudioBrowser::CAudioBrowser() : CMediaBrowser(), IEventListener() {}

CAudioBrowser::~CAudioBrowser() {}

CAudioBrowser* CAudioBrowser::createObject()
{
    return new CAudioBrowser();
}

bool CAudioBrowser::initialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->addEventListener(this);
    }
    if (CAbstSvcBaseAudio::getInstance() != NULL) {
        CAbstSvcBaseAudio::getInstance()->addEventListener(this);
    }
    return true;
}

void CAudioBrowser::unInitialize()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->removeEventListener(this);
    }
    if (CAbstSvcBaseAudio::getInstance() != NULL) {
        CAbstSvcBaseAudio::getInstance()->removeEventListener(this);
    }
}

void CAudioBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (Pattern::isSender(sender, CAbstSvcBaseAudio::getInstance())) {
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
    }
}

void CAudioBrowser::raise(unsigned int eventId, Object* payload)
{
    CLogicBaseAudio* logic = CLogicBaseAudio::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, payload);
    }
}

bool CAudioBrowser::isAudio(Object* copyRecord)
{
    return static_cast<CData_Sig_copyFileBase*>(copyRecord)->m_eMediaType == MEDIA_TYPE_AUDIO;
}

void CAudioBrowser::_requestChildItemCount(CDataMediaItem* parent)
{
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->requestChildItemCount(parent, 0);
    }
}

void CAudioBrowser::_requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pCurrentParent != NULL && m_pCurrentParent->getChildRealSize() == 0) {
        raise(11, NULL);
    }
    unsigned int slots = m_pCurrentParent != NULL ? m_pCurrentParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->requestChildItems(parent, start, count, 0);
    }
}

void CAudioBrowser::_searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag)
{
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->searchChildItem(parent, keyword, flag, 0);
    }
}

void CAudioBrowser::_requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    if (m_pSearchParent != NULL && m_pSearchParent->getChildRealSize() == 0) {
        raise(15, NULL);
    }
    unsigned int slots = m_pSearchParent != NULL ? m_pSearchParent->getChildSize() : 0;
    if (start < slots && count > slots - start) {
        count = slots - start;
    }
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->requestSearchedChildItemResult(parent, start, count, 0);
    }
}

void CAudioBrowser::_preDeleteSelectedItemsFromDisk(CDataMediaItem*, EMediaType type)
{
    if (type == MEDIA_TYPE_AUDIO) {
        Metatype<unsigned int> media(MEDIA_TYPE_AUDIO); // valid during the dispatch
        raise(37, &media);
    }
}

void CAudioBrowser::_deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type)
{
    if (type != MEDIA_TYPE_AUDIO) {
        return;
    }
    Metatype<unsigned int> media(MEDIA_TYPE_AUDIO);
    raise(38, &media);
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    CDataMediaDevice* active = devices != NULL ? devices->findActiveDeviceByMediaType(MEDIA_TYPE_AUDIO) : NULL;
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (active != NULL && service != NULL) {
        service->syncToMediaServer(active->getDeviceType(), deletedPaths, SYNC_FILES_DELETED, 0);
    }
}

void CAudioBrowser::_onRspRequestChildItemCount(Object*)
{
    raise(10, NULL);
}

void CAudioBrowser::_onRspRequestChildItems(Object*)
{
    raise(isComplete(m_pCurrentParent) ? 13 : 12, NULL);
}

void CAudioBrowser::_onRspSearchChildItem(Object*)
{
    raise(14, NULL);
}

void CAudioBrowser::_onRspRequestSearchedChildItemResult(Object*)
{
    raise(isComplete(m_pSearchParent) ? 17 : 16, NULL);
}

void CAudioBrowser::syncCopied()
{
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (devices != NULL && service != NULL && m_pCopyService != NULL) {
        service->syncToMediaServer(devices->getDiskBrowser().getDeviceType(), m_pCopyService->m_aryCopiedFile,
                                   SYNC_FILES_COPIED, 0);
    }
}

void CAudioBrowser::_onSigCopyFileStart(Object* record)
{
    if (isAudio(record)) {
        raise(30, record);
    }
}

void CAudioBrowser::_onSigCopyFileProgressChanged(Object* record)
{
    if (isAudio(record)) {
        raise(31, record);
    }
}

void CAudioBrowser::_onSigCopyFileComplete(Object* record)
{
    if (isAudio(record)) {
        raise(32, NULL);
        syncCopied();
    }
}

void CAudioBrowser::_onSigCopyFileCanceled(Object* record)
{
    if (isAudio(record)) {
        raise(33, NULL);
        syncCopied();
    }
}

void CAudioBrowser::_onSigCopyFileFailed(Object* record)
{
    if (isAudio(record)) {
        raise(34, record);
    }
}

void CAudioBrowser::_onSigCopyFileNotifyFileSize(Object* record)
{
    if (isAudio(record)) {
        raise(35, record);
    }
}

void CAudioBrowser::_onSigCopyorSkipFile(Object* record)
{
    if (isAudio(record)) {
        raise(36, record);
    }
}

void CAudioBrowser::_onSigBrowserError(Object* record)
{
    if (static_cast<CData_Sig_Media_browserError*>(record)->m_eMediaType == MEDIA_TYPE_AUDIO) {
        raise(39, record);
    }
}

// --- favourites ---

void CAudioBrowser::markFavorite(CDataAudioSong* song, bool favorite)
{
    Array2<CDataMediaItem*> same;
    findSameItem(song, same);
    for (unsigned int i = 0; i < same.getCount(); ++i) {
        CDataMediaItem* item = same.getItem(i);
        if (item != NULL && item->getType() == MEDIA_ITEM_AUDIO_SONG) {
            static_cast<CDataAudioSong*>(item)->setFavorite(favorite);
        }
    }
}

void CAudioBrowser::addToFavorite(CDataMediaItem* list, CDataAudioSong* song)
{
    if (list == NULL || song == NULL ||
        (list->getType() != MEDIA_ITEM_AUDIO_FAVORITE && list->getType() != MEDIA_ITEM_ROOT_AUDIO_FAVORITE) ||
        song->getFavorite()) {
        return;
    }
    song->setFavorite(true);
    markFavorite(song, true);
    CDataMediaItem* copy = song->clone();
    if (copy != NULL) {
        // The clone belongs to the list: its parent is the list, not the song's folder, which
        // may be pruned while the list keeps the clone.
        copy->setParent(list);
        list->addChild(copy);
        if (list->getChildIndex(copy) < 0) {
            delete copy;
        }
    }
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->addToFavorite(list, song, 0);
    }
    raise(20, NULL);
}

void CAudioBrowser::removeFromFavorite(CDataMediaItem* list, CDataAudioSong* song)
{
    if (list == NULL || song == NULL ||
        (list->getType() != MEDIA_ITEM_AUDIO_FAVORITE && list->getType() != MEDIA_ITEM_ROOT_AUDIO_FAVORITE) ||
        !song->getFavorite()) {
        return;
    }
    song->setFavorite(false);
    markFavorite(song, false);
    ISvcBaseAudio* service = CAbstSvcBaseAudio::getService();
    if (service != NULL) {
        service->removeFromFavorite(list, song, 0);
    }
    list->deleteChild(song);
    raise(20, NULL);
}

} // namespace Tavrel
