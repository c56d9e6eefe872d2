// The media browsers' common part: roots, paging, search, delete and copy.
#include "features/media/common/CMediaBrowser.h"

#include "features/media/common/MediaPath.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"

namespace Tavrel {

namespace {
// Keeps one browsing parent and one search parent inside the trees of root items and fills their
// child slots from service answers. A count request makes a parent current, its answer makes the
// empty slots, and page requests then fill them, so the count has to come first. An answer that
// does not name the remembered parent is dropped. Requests leave through the underscore hooks, and
// accepted answers and copy signals are passed on through them after the state here is updated.
// Both parents are plain pointers into the trees, so they must be let go before the nodes they
// point to are deleted.
const wchar_t* const TAG = L"Tavrel";

// Decides which kinds getRootItem may create on demand: 25 or 60 passes, while 32 or 59 does not.
bool isRootKind(EMediaItemType type)
{
    return (type >= 21 && type <= 31) || type == 60 || type == 61 || type == 80 || type == 81 || type == 100 ||
           type == 101;
}
} // namespace

CMediaBrowser::CMediaBrowser()
    : Object(), m_ullCopyTotalSize(0), m_ullCopiedSize(0), m_iCopyStatus(0), m_pCurrentParent(NULL),
      m_pSearchParent(NULL), m_pCopyService(new CMediaCopyService()), m_aryRootItem(), m_childPageHelper(),
      m_searchPageHelper(), m_uiBrowserError(0), m_strMediaRoot()
{
    m_childPageHelper.m_uiMaxCount = 3;
    m_searchPageHelper.m_uiMaxCount = 3;
}

CMediaBrowser::~CMediaBrowser()
{
    // Has to come before the delete below, since it still uses the copy worker. A virtual call
    // would not reach a subclass here, because the subclass part is already destroyed.
    CMediaBrowser::unInitialize();
    delete m_pCopyService;
    m_pCopyService = NULL;
    m_pCurrentParent = NULL;
    m_pSearchParent = NULL;
    m_aryRootItem.clear();
}

bool CMediaBrowser::initialize()
{
    return true;
}

void CMediaBrowser::unInitialize()
{
    stopCopySelectedItems();
}

// Compares loaded children with slots: 40 loaded of 45 is incomplete. A parent with no slots
// counts as complete, since 0 equals 0.
bool CMediaBrowser::isComplete(CDataMediaItem* parent)
{
    return parent != NULL && parent->getChildRealSize() == parent->getChildSize();
}

// On false, deviceType keeps the value the caller gave it, so the result must be tested first.
bool CMediaBrowser::findActiveDeviceType(EMediaType type, EMediaDeviceType& deviceType)
{
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    CDataMediaDevice* active = devices != NULL ? devices->findActiveDeviceByMediaType(type) : NULL;
    if (active == NULL) {
        return false;
    }
    deviceType = active->getDeviceType();
    return true;
}

bool CMediaBrowser::findCopyTargetDeviceType(EMediaDeviceType& deviceType)
{
    CLogicBaseMediaDevice* devices = CLogicBaseMediaDevice::getInstance();
    if (devices == NULL) {
        return false;
    }
    deviceType = devices->getDiskBrowser().getDeviceType();
    return true;
}

void CMediaBrowser::loadConfig(CINIParser* parser, const wchar_t* section)
{
    // Without a parser, the present priority and media root stay as they are.
    if (parser == NULL) {
        return;
    }
    setCopyServicePriority(parser->getItemInt(section, L"thread_priority_copy_service"));
    setMediaRoot(MediaPath::resolveSetting(parser->getItemString(section, L"media_root")));
}

// Looks through the existing roots first, and only then tests the kind. Type and id must both
// match, so two roots of one kind can exist side by side with different ids.
CDataMediaItem* CMediaBrowser::getRootItem(EMediaItemType type, unsigned int id)
{
    for (unsigned int i = 0; i < m_aryRootItem.getCount(); ++i) {
        CDataMediaItem* root = m_aryRootItem.getItem(i);
        if (root != NULL && root->getType() == type && root->getID() == id) {
            return root;
        }
    }
    if (!isRootKind(type)) {
        return NULL;
    }
    CDataMediaGroup* root = new CDataMediaGroup(type, id);
    if (root == NULL || !m_aryRootItem.addItem(root)) {
        // The array did not take the root, so it is still owned here and must be freed.
        delete root;
        return NULL;
    }
    return root;
}

// Passes the same result array to each root in turn without clearing it here, so what the caller
// already had in it is not removed by this method.
void CMediaBrowser::findSameItem(EMediaItemType type, unsigned int id, const String& name,
                                 Array2<CDataMediaItem*>& result)
{
    for (unsigned int i = 0; i < m_aryRootItem.getCount(); ++i) {
        CDataMediaItem* root = m_aryRootItem.getItem(i);
        if (root != NULL) {
            root->findSameItem(type, id, name, result);
        }
    }
}

void CMediaBrowser::findSameItem(CDataMediaItem* item, Array2<CDataMediaItem*>& result)
{
    if (item != NULL) {
        findSameItem(item->getType(), item->getID(), item->getName(), result);
    }
}

// Has to run while the nodes still exist, because isAncestorOf walks live items. With withItem
// false, a remembered parent equal to item is kept, since only its children go. Once a parent is
// NULL, late answers for it are refused by applyCount and applyPage.
void CMediaBrowser::forgetParentsUnder(CDataMediaItem* item, bool withItem)
{
    if (item == NULL) {
        return;
    }
    if (m_pCurrentParent != NULL && ((withItem && m_pCurrentParent == item) || item->isAncestorOf(m_pCurrentParent))) {
        m_pCurrentParent = NULL;
        m_childPageHelper.clear();
    }
    if (m_pSearchParent != NULL && ((withItem && m_pSearchParent == item) || item->isAncestorOf(m_pSearchParent))) {
        m_pSearchParent = NULL;
        m_searchPageHelper.clear();
    }
}

// --- browsing ---

void CMediaBrowser::requestChildItemCount(CDataMediaItem* parent)
{
    if (parent == NULL) {
        return;
    }
    // Set before anything is sent, because the answer is matched against this pointer.
    m_pCurrentParent = parent;
    // The slots are already known, so the service is not asked; the hook gets NULL in place of an
    // answer.
    if (parent->getChildSize() > 0) {
        _onRspRequestChildItemCount(NULL);
    } else {
        _requestChildItemCount(parent);
    }
    m_childPageHelper.clear();
}

void CMediaBrowser::requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    requestPages(parent, m_pCurrentParent, m_childPageHelper, start, count, false);
}

// Turns a page number into an item offset: page 2 asks for 20 items from 40. The count is always a
// full page here; CMediaServiceBrowser cuts it at the slots, so with 45 slots it asks for 5.
void CMediaBrowser::sendPage(CDataMediaItem* parent, unsigned int page, bool search)
{
    if (search) {
        _requestSearchedChildItemResult(parent, page * PAGE_SIZE, PAGE_SIZE);
    } else {
        _requestChildItems(parent, page * PAGE_SIZE, PAGE_SIZE);
    }
}

// Shared by browsing and search. Turns an item range into whole pages, skips those already loaded,
// sends at most one and queues the rest for the answer handlers to send later.
void CMediaBrowser::requestPages(CDataMediaItem* parent, CDataMediaItem* current, CPageRequestHelper& helper,
                                 unsigned int start, unsigned int count, bool search)
{
    // The caller's item only has to be the same item as the remembered parent, not the same
    // object; from here on the remembered node is used.
    if (parent == NULL || current == NULL || !current->isSameItem(parent)) {
        return;
    }
    unsigned int slots = current->getChildSize();
    // Before a count has been applied there are no slots, so a page request made too early ends
    // here.
    if (count == 0 || start >= slots) {
        return;
    }
    // Written as a subtraction because start + count could wrap around. The test above guarantees
    // that start is below slots, so at least 1 remains.
    if (count > slots - start) {
        count = slots - start;
    }
    // With 45 slots, start 15 and count 50, count was cut to 30, so first is 0 and last is 44 / 20
    // = 2: pages 0, 1 and 2 are checked.
    unsigned int first = start / PAGE_SIZE;
    unsigned int last = (start + count - 1) / PAGE_SIZE;
    bool missing = false;
    for (unsigned int page = first; page <= last; ++page) {
        // The first slot stands for its whole page: if it is filled, the page is not asked for
        // again.
        if (current->getChildByIndex(page * PAGE_SIZE) != NULL) {
            continue;
        }
        missing = true;
        if (helper.m_iRequestingPage == -1) {
            // Marked before sending, so that an answer arriving within the call can reset it to -1
            // without being overwritten afterwards.
            helper.m_iRequestingPage = static_cast<int>(page);
            sendPage(current, page, search);
        } else {
            helper.addPendingRequest(page, true);
        }
    }
    // Everything asked for is loaded, so no answer will come; the hook is called directly so the
    // caller still hears of it.
    if (!missing) {
        if (search) {
            _onRspRequestSearchedChildItemResult(NULL);
        } else {
            _onRspRequestChildItems(NULL);
        }
    }
}

// Used for browsing and search counts alike. False means the answer was missing or names another
// parent, for example one the user has since left; nothing is changed then. The cast is unchecked,
// so the caller must pass a count answer.
bool CMediaBrowser::applyCount(CDataMediaItem* parent, Object* answer)
{
    CData_Rsp_requestChildItemCount* rsp = static_cast<CData_Rsp_requestChildItemCount*>(answer);
    if (parent == NULL || rsp == NULL || !parent->isSameItem(rsp->m_eParentType, rsp->m_uiParentID, rsp->m_strParentName)) {
        return false;
    }
    unsigned int count = rsp->m_uiCount;
    if (count > MAX_CHILD_COUNT) {
        CLog::warning2(TAG, L"CMediaBrowser: a child count of %u is cut to %u.", count, MAX_CHILD_COUNT);
        count = MAX_CHILD_COUNT;
    }
    // Must precede initChildren: a remembered parent below this one would otherwise point to a
    // deleted node. The parent itself stays remembered.
    forgetParentsUnder(parent, false);
    parent->initChildren(count);
    return true;
}

void CMediaBrowser::onRspRequestChildItemCount(Object* answer)
{
    if (applyCount(m_pCurrentParent, answer)) {
        _onRspRequestChildItemCount(answer);
    }
}

// Copies the answer's items into the slots from its start index on, so the place of an item comes
// from its position in the answer. True only means the answer belonged to this parent; single
// items may still have been skipped.
bool CMediaBrowser::applyPage(CDataMediaItem* parent, Object* answer)
{
    CData_Rsp_requestChildItems* rsp = static_cast<CData_Rsp_requestChildItems*>(answer);
    if (parent == NULL || rsp == NULL || !parent->isSameItem(rsp->m_eParentType, rsp->m_uiParentID, rsp->m_strParentName)) {
        return false;
    }
    unsigned int slots = parent->getChildSize();
    for (unsigned int i = 0; i < rsp->m_aryItems.getCount(); ++i) {
        CData_MediaItem* item = rsp->m_aryItems.getItem(i);
        // The slot stays empty, but i still advances, so later items keep their right places.
        if (item == NULL) {
            continue;
        }
        // Added in 64 bits: a start of 4294967290 with i = 10 gives 4294967300, which fails the
        // test below. In 32 bits it would wrap to 4 and overwrite a valid slot.
        unsigned long long index = static_cast<unsigned long long>(rsp->m_uiStartIndex) + i;
        if (index >= slots) {
            break;
        }
        CDataMediaItem* child = parent->createChild(item->m_eType, static_cast<unsigned int>(index));
        if (child == NULL) {
            continue;
        }
        child->setID(item->m_uiID);
        // The map carries its own iterator, so an earlier walk could have left it in the middle or
        // at the end.
        item->m_mapProperty.resetIterator();
        while (item->m_mapProperty.hasNext()) {
            MapMediaProperty::tagPair pair = item->m_mapProperty.next();
            if (pair.pKey != NULL && pair.pValue != NULL) {
                child->setProperty(*pair.pKey, *pair.pValue);
            }
        }
    }
    return true;
}

void CMediaBrowser::onRspRequestChildItems(Object* answer)
{
    if (!applyPage(m_pCurrentParent, answer)) {
        return;
    }
    // While this hook runs, the answered page still counts as in flight, so missing pages
    // requested from inside it are queued rather than sent at once.
    _onRspRequestChildItems(answer);
    // The hook may have let the parent go.
    m_childPageHelper.m_iRequestingPage = -1;
    if (m_pCurrentParent != NULL && m_childPageHelper.m_aryPendingPage.getCount() > 0) {
        int page = m_childPageHelper.popPendingRequest(true);
        sendPage(m_pCurrentParent, static_cast<unsigned int>(page), false);
    }
}

// --- search ---

void CMediaBrowser::searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag)
{
    if (parent == NULL) {
        return;
    }
    // The order matters: the browsing parent may lie below this item, and must be let go before
    // the children are deleted.
    forgetParentsUnder(parent, false);
    // Search results use the same child slots as browsing, so the browsed children have to make
    // room.
    parent->deleteAllChild();
    // The count answer is matched against this pointer, so it is set before the search is sent.
    m_pSearchParent = parent;
    _searchChildItem(parent, keyword, flag);
    m_searchPageHelper.clear();
}

void CMediaBrowser::requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    requestPages(parent, m_pSearchParent, m_searchPageHelper, start, count, true);
}

void CMediaBrowser::onRspSearchChildItem(Object* answer)
{
    // A search answers with a hit count first, which makes the slots; the hits themselves are then
    // fetched in pages like ordinary children.
    if (applyCount(m_pSearchParent, answer)) {
        _onRspSearchChildItem(answer);
    }
}

void CMediaBrowser::onRspRequestSearchedChildItemResult(Object* answer)
{
    if (!applyPage(m_pSearchParent, answer)) {
        return;
    }
    _onRspRequestSearchedChildItemResult(answer);
    m_searchPageHelper.m_iRequestingPage = -1;
    if (m_pSearchParent != NULL && m_searchPageHelper.m_aryPendingPage.getCount() > 0) {
        int page = m_searchPageHelper.popPendingRequest(true);
        sendPage(m_pSearchParent, static_cast<unsigned int>(page), true);
    }
}

// --- copy and delete ---

void CMediaBrowser::preCalculateSelectedItemsFileSize(CDataMediaItem* parent, EMediaType type,
                                                      unsigned long long freeDiskBytes)
{
    if (m_pCopyService == NULL) {
        return;
    }
    // The old run must have ended before its fields are written again.
    if (m_pCopyService->isRuning()) {
        m_pCopyService->stop();
    }
    // Only loaded, selected children add to the list. With no parent or no selection the run still
    // starts, with an empty list.
    Array2<String> files;
    if (parent != NULL) {
        for (unsigned int i = 0; i < parent->getChildSize(); ++i) {
            CDataMediaItem* child = parent->getChildByIndex(i);
            if (child == NULL || !child->getSelected()) {
                continue;
            }
            Array2<String> paths;
            child->addFilePathToList(paths);
            for (unsigned int k = 0; k < paths.getCount(); ++k) {
                String path = paths.getItem(k);
                // Checked path by path, so an item with several files can be copied in part.
                // Deleting is stricter and keeps the whole item.
                if (MediaPath::isInsideRoot(path, m_strMediaRoot)) {
                    files.addItem(path);
                } else {
                    CLog::warning2(TAG, L"CMediaBrowser: %ls is outside the media root, not copied.", path.getBuffer());
                }
            }
        }
    }
    // The run's inputs are all set before start, while no worker is running.
    m_pCopyService->setMediaType(type);
    m_pCopyService->setFileList(files);
    m_pCopyService->setTargetDeviceFreeDisk(freeDiskBytes);
    m_pCopyService->start();
}

// Starts nothing itself: it gives the target folder and skip mode to the worker that
// preCalculateSelectedItemsFileSize started.
void CMediaBrowser::copySelectedItemsToDevice(const String& targetFolder, EFileCopySkipMode mode)
{
    if (m_pCopyService != NULL) {
        m_pCopyService->setTargetFolder(targetFolder, mode);
    }
}

void CMediaBrowser::copySelectedItemsToDevice_SkipFile()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->skipFile();
    }
}

void CMediaBrowser::copySelectedItemsToDevice_CoverFile()
{
    if (m_pCopyService != NULL) {
        m_pCopyService->coverFile();
    }
}

void CMediaBrowser::stopCopySelectedItems()
{
    if (m_pCopyService != NULL) {
        // Only asks for the stop and does not wait, unlike the stop call made before a new run.
        m_pCopyService->prepareStop();
    }
}

void CMediaBrowser::setCopyServicePriority(int priority)
{
    if (m_pCopyService != NULL) {
        m_pCopyService->setThreadAttribute(priority);
    }
}

// Adds up loaded children only, so the total is too low while pages are still missing. Without a
// parent it is 0.
unsigned long long CMediaBrowser::getAllItemsSizeOnDisk(CDataMediaItem* parent)
{
    unsigned long long total = 0;
    for (unsigned int i = 0; parent != NULL && i < parent->getChildSize(); ++i) {
        CDataMediaItem* child = parent->getChildByIndex(i);
        if (child != NULL) {
            total += child->getFileSize();
        }
    }
    return total;
}

unsigned long long CMediaBrowser::getSelectedItemsSizeOnDisk(CDataMediaItem* parent)
{
    unsigned long long total = 0;
    for (unsigned int i = 0; parent != NULL && i < parent->getChildSize(); ++i) {
        CDataMediaItem* child = parent->getChildByIndex(i);
        if (child != NULL && child->getSelected()) {
            total += child->getFileSize();
        }
    }
    return total;
}

// Walks the children by index, deleting file and node together, and collects the paths for the
// closing hook. That hook is called even when nothing was deleted.
void CMediaBrowser::deleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type)
{
    _preDeleteSelectedItemsFromDisk(parent, type);
    Array2<String> deleted;
    unsigned int i = 0;
    // The index moves on only past an empty or kept slot. After a deletion the same index is
    // looked at again, so a child that moved into it is not missed.
    while (parent != NULL && i < parent->getChildSize()) {
        CDataMediaItem* child = parent->getChildByIndex(i);
        if (child == NULL || !child->getSelected()) {
            ++i;
            continue;
        }
        Array2<String> paths;
        child->addFilePathToList(paths);
        // One path outside the root keeps the whole item. The loop does not stop at the first, so
        // each such path is logged.
        bool inside = true;
        for (unsigned int k = 0; k < paths.getCount(); ++k) {
            if (!MediaPath::isInsideRoot(paths.getItem(k), m_strMediaRoot)) {
                inside = false;
                CLog::warning2(TAG, L"CMediaBrowser: %ls is outside the media root, not deleted.",
                               paths.getItem(k).getBuffer());
            }
        }
        if (!inside) {
            ++i; // the item stays, and is not reported as deleted
            continue;
        }
        deleted.addItems(paths);
        child->deleteFile();
        // Has to come before deleteChild, and includes the child itself, since it may be the
        // browsing or search parent.
        forgetParentsUnder(child, true);
        parent->deleteChild(child);
    }
    _deleteSelectedItemsFromDisk(deleted, type);
}

void CMediaBrowser::onSigCopyFileStart(Object* record)
{
    if (record == NULL) {
        return;
    }
    // Status and size are set before the hook, so a listener that reads the getters during the
    // event sees the new values.
    m_iCopyStatus = 1;
    m_ullCopyTotalSize = static_cast<CData_Sig_copyFileStart*>(record)->m_ullTotalSize;
    _onSigCopyFileStart(record);
}

void CMediaBrowser::onSigCopyFileProgressChanged(Object* record)
{
    if (record == NULL) {
        return;
    }
    m_iCopyStatus = 2;
    m_ullCopiedSize = static_cast<CData_Sig_copyFileProgressChanged*>(record)->m_ullCopiedSize;
    _onSigCopyFileProgressChanged(record);
}

void CMediaBrowser::onSigCopyFileComplete(Object* record)
{
    if (record == NULL) {
        return;
    }
    m_iCopyStatus = 3;
    _onSigCopyFileComplete(record);
}

void CMediaBrowser::onSigCopyFileCanceled(Object* record)
{
    if (record == NULL) {
        return;
    }
    m_iCopyStatus = 4;
    _onSigCopyFileCanceled(record);
}

void CMediaBrowser::onSigCopyFileFailed(Object* record)
{
    if (record == NULL) {
        return;
    }
    m_iCopyStatus = 5;
    _onSigCopyFileFailed(record);
}

void CMediaBrowser::onSigCopyFileNotifyFileSize(Object* record)
{
    if (record == NULL) {
        return;
    }
    // Corrects the total without touching the status, so it can arrive at any stage of a run.
    m_ullCopyTotalSize = static_cast<CData_Sig_copyFileNotifyFileSize*>(record)->m_ullTotalSize;
    _onSigCopyFileNotifyFileSize(record);
}

void CMediaBrowser::onSigCopyorSkipFile(Object* record)
{
    if (record != NULL) {
        _onSigCopyorSkipFile(record);
    }
}

void CMediaBrowser::onSigBrowserError(Object* record)
{
    if (record == NULL) {
        return;
    }
    // Stored whatever media the error belongs to; CMediaServiceBrowser's hook filters by media
    // only when raising the event.
    m_uiBrowserError = static_cast<CData_Sig_Media_browserError*>(record)->m_uiErrorCode;
    _onSigBrowserError(record);
}

// True means that the id is a copy signal, not that it was acted on: a NULL record is dropped by
// the handler and still gives true.
bool CMediaBrowser::routeCopySignal(unsigned int id, Object* record)
{
    switch (id) {
    case CMediaCopyService::SIG_COPY_FILE_START: onSigCopyFileStart(record); return true;
    case CMediaCopyService::SIG_COPY_FILE_PROGRESS_CHANGED: onSigCopyFileProgressChanged(record); return true;
    case CMediaCopyService::SIG_COPY_FILE_COMPLETE: onSigCopyFileComplete(record); return true;
    case CMediaCopyService::SIG_COPY_FILE_CANCELED: onSigCopyFileCanceled(record); return true;
    case CMediaCopyService::SIG_COPY_FILE_FAILED: onSigCopyFileFailed(record); return true;
    case CMediaCopyService::SIG_COPY_FILE_NOTIFY_FILE_SIZE: onSigCopyFileNotifyFileSize(record); return true;
    case CMediaCopyService::SIG_COPY_OR_SKIP_FILE: onSigCopyorSkipFile(record); return true;
    default: return false;
    }
}

} // namespace Tavrel
