// CMediaBrowser: the base of the video, audio, image and device file browsers: root items, child
// counts and pages of 20 fetched from a service with one page request in flight, keyword search,
// deleting the selected files of a folder, and copying them through the browser's copy worker.
// Every service call and every logic event goes through the subclass's hooks.
// CMediaServiceBrowser<Proxy> implements the hooks for the video, audio and image browsers, which
// differ only in their service, their media kind and a few event numbers.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Metatype.h"
#include "features/framework/CPageRequestHelper.h"
#include "features/framework/FeaturePattern.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/CMediaCopyService.h"
#include "features/media/common/MediaRecords.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CINIParser;

// Framework thread only; the copy worker's signals reach the handlers there too.
class CMediaBrowser : public Object {
public:
    static constexpr unsigned int PAGE_SIZE = 20;
    // A child count from a service above this is cut to it before slots are made.
    static constexpr unsigned int MAX_CHILD_COUNT = 100000;

    CMediaBrowser();
    // The base unInitialize (the copy is asked to stop), the copy worker deleted (it joins),
    // then the helpers and the roots.
    virtual ~CMediaBrowser();

    virtual bool initialize();
    // Asks a running copy to stop.
    virtual void unInitialize();

    // The root of that kind and id, made on first use for the root kinds; NULL for other kinds.
    CDataMediaItem* getRootItem(EMediaItemType type, unsigned int id);
    void findSameItem(EMediaItemType type, unsigned int id, const String& name, Array2<CDataMediaItem*>& result);
    void findSameItem(CDataMediaItem* item, Array2<CDataMediaItem*>& result);

    // --- browsing ---
    void requestChildItemCount(CDataMediaItem* parent);
    void requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count);
    void onRspRequestChildItemCount(Object* answer);
    void onRspRequestChildItems(Object* answer);

    // --- search ---
    void searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag);
    void requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count);
    void onRspSearchChildItem(Object* answer);
    void onRspRequestSearchedChildItemResult(Object* answer);

    // --- copy and delete ---
    // The folder whose files this browser may delete and copy: a selected file outside it is
    // left alone (logged). Empty (the default): no file is deleted or copied.
    void setMediaRoot(const String& root) { m_strMediaRoot = root; }
    const String& getMediaRoot() const { return m_strMediaRoot; }
    // The browser's items of its logic's section: "thread_priority_copy_service" and
    // "media_root" (absolute, or below the application folder).
    void loadConfig(CINIParser* parser, const wchar_t* section);
    // Starts a copy run of the selected files of parent; the worker then reports 2005. A run
    // still going is stopped (and waited for) first.
    void preCalculateSelectedItemsFileSize(CDataMediaItem* parent, EMediaType type, unsigned long long freeDiskBytes);
    void copySelectedItemsToDevice(const String& targetFolder, EFileCopySkipMode mode);
    void copySelectedItemsToDevice_SkipFile();
    void copySelectedItemsToDevice_CoverFile();
    void stopCopySelectedItems();
    void setCopyServicePriority(int priority);
    unsigned long long getAllItemsSizeOnDisk(CDataMediaItem* parent);
    unsigned long long getSelectedItemsSizeOnDisk(CDataMediaItem* parent);
    void deleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type);

    void onSigCopyFileStart(Object* record);
    void onSigCopyFileProgressChanged(Object* record);
    void onSigCopyFileComplete(Object* record);
    void onSigCopyFileCanceled(Object* record);
    void onSigCopyFileFailed(Object* record);
    void onSigCopyFileNotifyFileSize(Object* record);
    void onSigCopyorSkipFile(Object* record);
    void onSigBrowserError(Object* record);
    // The copy handlers by signal id (2000-2006); false for another id.
    bool routeCopySignal(unsigned int id, Object* record);

    CDataMediaItem* getCurrentParent() const { return m_pCurrentParent; }
    CDataMediaItem* getSearchParent() const { return m_pSearchParent; }
    CMediaCopyService* getCopyService() const { return m_pCopyService; }
    int getCopyStatus() const { return m_iCopyStatus; }
    unsigned long long getCopyTotalSize() const { return m_ullCopyTotalSize; }
    unsigned long long getCopiedSize() const { return m_ullCopiedSize; }
    unsigned int getBrowserError() const { return m_uiBrowserError; }

protected:
    virtual void _requestChildItemCount(CDataMediaItem* parent) = 0;
    virtual void _requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count) = 0;
    virtual void _searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag) = 0;
    virtual void _requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count) = 0;
    virtual void _preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type) = 0;
    virtual void _deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type) = 0;
    virtual void _onRspRequestChildItemCount(Object* answer) = 0;
    virtual void _onRspRequestChildItems(Object* answer) = 0;
    virtual void _onRspSearchChildItem(Object* answer) = 0;
    virtual void _onRspRequestSearchedChildItemResult(Object* answer) = 0;
    virtual void _onSigCopyFileStart(Object* record) = 0;
    virtual void _onSigCopyFileProgressChanged(Object* record) = 0;
    virtual void _onSigCopyFileComplete(Object* record) = 0;
    virtual void _onSigCopyFileCanceled(Object* record) = 0;
    virtual void _onSigCopyFileFailed(Object* record) = 0;
    virtual void _onSigCopyFileNotifyFileSize(Object* record) = 0;
    virtual void _onSigCopyorSkipFile(Object* record) = 0;
    virtual void _onSigBrowserError(Object* record) = 0;

    // The subclasses' filters and events: the loaded children count equals the slots.
    static bool isComplete(CDataMediaItem* parent);
    // The device the media-device logic has active for type; false when there is none.
    static bool findActiveDeviceType(EMediaType type, EMediaDeviceType& deviceType);
    // The disk browser's device, where copies go; false without the media-device logic.
    static bool findCopyTargetDeviceType(EMediaDeviceType& deviceType);

    unsigned long long m_ullCopyTotalSize;
    unsigned long long m_ullCopiedSize;
    int m_iCopyStatus; // 0 none, 1 started, 2 in progress, 3 complete, 4 canceled, 5 failed
    CDataMediaItem* m_pCurrentParent; // not owned: a node of the roots' trees
    CDataMediaItem* m_pSearchParent;  // not owned: a node of the roots' trees
    CMediaCopyService* m_pCopyService; // owned
    Array<CDataMediaItem> m_aryRootItem; // owned
    CPageRequestHelper m_childPageHelper;
    CPageRequestHelper m_searchPageHelper;
    unsigned int m_uiBrowserError;
    String m_strMediaRoot;

private:
    typedef void (CMediaBrowser::*PageRequest)(CDataMediaItem*, unsigned int, unsigned int);
    void requestPages(CDataMediaItem* parent, CDataMediaItem* current, CPageRequestHelper& helper,
                      unsigned int start, unsigned int count, bool search);
    bool applyCount(CDataMediaItem* parent, Object* answer);
    bool applyPage(CDataMediaItem* parent, Object* answer);
    void sendPage(CDataMediaItem* parent, unsigned int page, bool search);
    // Before the children of item (and item itself when withItem) are deleted: a browsing or
    // search parent among them is let go, with its page requests.
    void forgetParentsUnder(CDataMediaItem* item, bool withItem);
};

// The logic events where the video, audio and image browsers differ.
struct tagMediaBrowserEvents {
    unsigned int childCount;     // a child count arrived for the current parent
    unsigned int firstPage;      // the first page of a parent with no loaded child is asked for
    unsigned int pageIncomplete; // a page arrived and the current parent still has empty slots
    unsigned int pageComplete;   // the page that completes the current parent arrived
    unsigned int browserError;   // a browser error of the browser's media (payload: the record)
    bool failedWithRecord;       // the copy failure event carries the signal record
};

// A browser bound to Proxy, a media proxy whose service has the browse methods the three media
// services share (requestChildItemCount to syncToMediaServer). A service call without a service is
// dropped and logged; the logic that hears the events is found afresh at every raise. Framework
// thread only, as its base.
template <class Proxy>
class CMediaServiceBrowser : public CMediaBrowser, public IEventListener {
public:
    typedef CBaseLogic* (*LogicFn)();

    // The events all three features raise alike.
    enum {
        EVENT_SEARCH_COUNT = 14,
        EVENT_SEARCH_FIRST_PAGE = 15,
        EVENT_SEARCH_PAGE_INCOMPLETE = 16,
        EVENT_SEARCH_PAGE_COMPLETE = 17,
        EVENT_COPY_START = 30,
        EVENT_COPY_PROGRESS = 31,
        EVENT_COPY_COMPLETE = 32,
        EVENT_COPY_CANCELED = 33,
        EVENT_COPY_FAILED = 34,
        EVENT_COPY_FILE_SIZE = 35,
        EVENT_COPY_OR_SKIP = 36,
        EVENT_DELETING = 37,
        EVENT_DELETED = 38
    };

    CMediaServiceBrowser(EMediaType media, const tagMediaBrowserEvents& events, LogicFn logic)
        : CMediaBrowser(), IEventListener(), m_eMediaType(media), m_events(events), m_pLogic(logic)
    {
    }
    virtual ~CMediaServiceBrowser() {}

    // Listens on the copy worker and on the proxy (and stops; a running copy goes on).
    virtual bool initialize() override
    {
        listen(m_pCopyService, true);
        listen(Proxy::getInstance(), true);
        return true;
    }
    virtual void unInitialize() override
    {
        listen(m_pCopyService, false);
        listen(Proxy::getInstance(), false);
    }
    // From the proxy, responses 1 to 4 and the browser error 2007; from the copy worker, 2000-2006.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

protected:
    virtual void _requestChildItemCount(CDataMediaItem* parent) override;
    virtual void _requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count) override;
    virtual void _searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag) override;
    virtual void _requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count) override;
    virtual void _preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type) override;
    virtual void _deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type) override;
    virtual void _onRspRequestChildItemCount(Object*) override { raise(m_events.childCount, NULL); }
    virtual void _onRspRequestChildItems(Object*) override
    {
        raise(isComplete(m_pCurrentParent) ? m_events.pageComplete : m_events.pageIncomplete, NULL);
    }
    virtual void _onRspSearchChildItem(Object*) override { raise(EVENT_SEARCH_COUNT, NULL); }
    virtual void _onRspRequestSearchedChildItemResult(Object*) override
    {
        raise(isComplete(m_pSearchParent) ? EVENT_SEARCH_PAGE_COMPLETE : EVENT_SEARCH_PAGE_INCOMPLETE, NULL);
    }
    virtual void _onSigCopyFileStart(Object* record) override { raiseCopy(record, EVENT_COPY_START, record); }
    virtual void _onSigCopyFileProgressChanged(Object* record) override
    {
        raiseCopy(record, EVENT_COPY_PROGRESS, record);
    }
    virtual void _onSigCopyFileComplete(Object* record) override { raiseCopy(record, EVENT_COPY_COMPLETE, NULL, true); }
    virtual void _onSigCopyFileCanceled(Object* record) override { raiseCopy(record, EVENT_COPY_CANCELED, NULL, true); }
    virtual void _onSigCopyFileFailed(Object* record) override
    {
        raiseCopy(record, EVENT_COPY_FAILED, m_events.failedWithRecord ? record : NULL);
    }
    virtual void _onSigCopyFileNotifyFileSize(Object* record) override
    {
        raiseCopy(record, EVENT_COPY_FILE_SIZE, record);
    }
    virtual void _onSigCopyorSkipFile(Object* record) override { raiseCopy(record, EVENT_COPY_OR_SKIP, record); }
    virtual void _onSigBrowserError(Object* record) override
    {
        if (static_cast<CData_Sig_Media_browserError*>(record)->m_eMediaType == m_eMediaType) {
            raise(m_events.browserError, record);
        }
    }

    void raise(unsigned int eventId, Object* payload)
    {
        CBaseLogic* logic = m_pLogic != NULL ? m_pLogic() : NULL;
        if (logic != NULL) {
            logic->dispatchEvent(eventId, payload);
        }
    }
    // Starts or stops hearing dispatcher; nothing without one.
    void listen(CEventDispatcher* dispatcher, bool on)
    {
        if (on) {
            Pattern::addListener(dispatcher, this);
        } else {
            Pattern::removeListener(dispatcher, this);
        }
    }

    EMediaType m_eMediaType;
    tagMediaBrowserEvents m_events;
    LogicFn m_pLogic;

private:
    // The event of a copy signal of this browser's media; a finished or canceled run then tells
    // the media server which files it copied, for the disk browser's device.
    void raiseCopy(Object* record, unsigned int eventId, Object* payload, bool syncCopied = false);
    // The first-page event for a parent with no loaded child, then the page cut at its slots.
    unsigned int cutPage(CDataMediaItem* parent, unsigned int firstPageEvent, unsigned int start, unsigned int count);
};

template <class Proxy>
void CMediaServiceBrowser<Proxy>::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (Pattern::isSender(sender, Proxy::getInstance())) {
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

template <class Proxy>
unsigned int CMediaServiceBrowser<Proxy>::cutPage(CDataMediaItem* parent, unsigned int firstPageEvent,
                                                  unsigned int start, unsigned int count)
{
    if (parent != NULL && parent->getChildRealSize() == 0) {
        raise(firstPageEvent, NULL);
    }
    unsigned int slots = parent != NULL ? parent->getChildSize() : 0;
    return start < slots && count > slots - start ? slots - start : count;
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_requestChildItemCount(CDataMediaItem* parent)
{
    TAVREL_CALL_SERVICE(Proxy, requestChildItemCount(parent, 0));
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    count = cutPage(m_pCurrentParent, m_events.firstPage, start, count);
    TAVREL_CALL_SERVICE(Proxy, requestChildItems(parent, start, count, 0));
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag)
{
    TAVREL_CALL_SERVICE(Proxy, searchChildItem(parent, keyword, flag, 0));
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start,
                                                                  unsigned int count)
{
    count = cutPage(m_pSearchParent, EVENT_SEARCH_FIRST_PAGE, start, count);
    TAVREL_CALL_SERVICE(Proxy, requestSearchedChildItemResult(parent, start, count, 0));
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_preDeleteSelectedItemsFromDisk(CDataMediaItem*, EMediaType type)
{
    if (type == m_eMediaType) {
        Metatype<unsigned int> media(m_eMediaType); // valid during the dispatch
        raise(EVENT_DELETING, &media);
    }
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::_deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type)
{
    if (type != m_eMediaType) {
        return;
    }
    Metatype<unsigned int> media(m_eMediaType);
    raise(EVENT_DELETED, &media);
    EMediaDeviceType device = MEDIA_DEVICE_NONE;
    if (findActiveDeviceType(m_eMediaType, device)) {
        TAVREL_CALL_SERVICE(Proxy, syncToMediaServer(device, deletedPaths, SYNC_FILES_DELETED, 0));
    }
}

template <class Proxy>
void CMediaServiceBrowser<Proxy>::raiseCopy(Object* record, unsigned int eventId, Object* payload, bool syncCopied)
{
    if (static_cast<CData_Sig_copyFileBase*>(record)->m_eMediaType != m_eMediaType) {
        return;
    }
    raise(eventId, payload);
    EMediaDeviceType target = MEDIA_DEVICE_NONE;
    if (syncCopied && m_pCopyService != NULL && findCopyTargetDeviceType(target)) {
        TAVREL_CALL_SERVICE(Proxy, syncToMediaServer(target, m_pCopyService->m_aryCopiedFile, SYNC_FILES_COPIED, 0));
    }
}

} // namespace Tavrel
