// The "ImageThumbnail" worker of the image browser.
#include "features/media/image/CImageThumbnailService.h"

#include "features/framework/FeaturePattern.h"
#include "features/media/common/MediaPath.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/resource/CImagePackager.h"

namespace Tavrel {

namespace {
// Makes thumbnail files on a worker thread and keeps a record of each. addConvertTask() queues a
// task and wakes run(), which passes one at a time to handle(); that reuses a matching record or
// converts the picture, trims old thumbnails to the capacity, adds a record and signals
// completion. Tasks, records and used size have a lock each, since callers and worker share them.
// Records stay sorted by thumbnail time, oldest first, and the trimming relies on that order.
const wchar_t* const TAG = L"Tavrel";
}

CImageThumbnailService::CImageThumbnailService()
    : CThread(), CBaseService(), m_uiWidth(0), m_uiHeight(0), m_strFolder(), m_uiCapacity(0), m_uiUsedSize(0),
      m_taskLock(), m_sizeLock(), m_recordLock(), m_aryTasks(), m_aryRecords()
{
    setThreadName(L"ImageThumbnail");
}

CImageThumbnailService::~CImageThumbnailService()
{
    // The thread has to end before the lists are emptied, because run() and handle() work on both
    // of them.
    CThread::stop();
    {
        CAutoSync guard(m_taskLock);
        m_aryTasks.clear();
    }
    CAutoSync guard(m_recordLock);
    m_aryRecords.clear();
}

// Returns false for every call, since this service takes no method requests; it is used through
// its own methods and its signals.
bool CImageThumbnailService::onDispatchServiceMethod(unsigned int, unsigned int, Object*)
{
    return false;
}

bool CImageThumbnailService::checkError(Object* record)
{
    return Pattern::hasError(record);
}

// --- tasks ---

void CImageThumbnailService::addConvertTask(CDataImageFile* item)
{
    if (item == NULL || item->getImagePath().isEmpty()) {
        return;
    }
    tagConvertTask* task = new tagConvertTask();
    if (task == NULL) {
        return;
    }
    // The worker hands this pointer back in the signal and does not dereference it. Path and time
    // are copied into the task, so the item may be deleted while the task waits.
    task->pItem = item;
    task->strImagePath = item->getImagePath();
    task->llModifyTime = item->getLastModifyTime();
    {
        CAutoSync guard(m_taskLock);
        if (!m_aryTasks.addItem(task)) {
            delete task;
            return;
        }
    }
    // Notified after the lock is released, so the woken worker does not run straight into a held
    // m_taskLock.
    getWaitObject().notify();
}

void CImageThumbnailService::clearAllConvertTasks()
{
    CAutoSync guard(m_taskLock);
    // Drops waiting tasks only; one that run() has already taken off the list is still finished
    // and signalled.
    m_aryTasks.clear();
}

unsigned int CImageThumbnailService::getConvertTaskCount()
{
    CAutoSync guard(m_taskLock);
    return m_aryTasks.getCount();
}

void CImageThumbnailService::run()
{
    for (;;) {
        getWaitObject().wait(0);
        // Checked after each wake-up and before a task is taken, so tasks still queued at a stop
        // request stay in the list.
        if (isStopRequested()) {
            return;
        }
        tagConvertTask* task = NULL;
        {
            CAutoSync guard(m_taskLock);
            if (m_aryTasks.getCount() > 0) {
                task = m_aryTasks.getItem(0);
                // Takes the task out without deleting it, so run() owns it from here. The lock
                // covers just this step, which lets addConvertTask() go on during a slow
                // conversion.
                m_aryTasks.popItem(task);
            }
        }
        if (task != NULL) {
            handle(task);
            delete task;
        }
        CAutoSync guard(m_taskLock);
        // One wake-up handles one task, so the loop wakes itself while more are waiting. Without
        // this, several notifications that fall together into one would leave tasks lying.
        if (m_aryTasks.getCount() > 0) {
            getWaitObject().notify();
        }
    }
}

void CImageThumbnailService::handle(tagConvertTask* task)
{
    String name;
    unsigned int size = 0;
    // A record matches on path and modification time, so an edited picture gets a new thumbnail.
    // On a match the conversion is skipped, but the completion signal is still sent.
    if (!isExistThumbnailRecord(task->strImagePath, task->llModifyTime, name, size)) {
        name = String::format(L"%ls_%lld", CPath::getFileTitle(task->strImagePath).getBuffer(), task->llModifyTime);
        // Pictures of one title and time in two folders ("a.jpg" and "a.png") must not share a file.
        String base = name;
        // For a.jpg with time 1700 the name is a_1700; if that is taken, a_1700_2 and then
        // a_1700_3 are tried. Each try starts from base, or the suffixes would pile up as
        // a_1700_2_3.
        for (unsigned int n = 2; isThumbnailNameUsed(name); ++n) {
            name = String::format(L"%ls_%u", base.getBuffer(), n);
        }
        size = convertImage(task->strImagePath, getThumbnailFullPath(name), m_uiWidth, m_uiHeight);
        // A failed conversion ends the task with no record, no size change and no signal, so the
        // item keeps the thumbnail path it had.
        if (size == 0) {
            return;
        }
        // The size is counted before the trimming and the record is added after it, so the new
        // thumbnail cannot be picked as the oldest. With capacity 100, 90 used and 30 new, the
        // total is 120; deleting an oldest one of 25 gives 95 and the loop ends. A thumbnail
        // larger than the whole capacity is still kept.
        addThumbnailUsedSize(size);
        // Only older thumbnails go; the trimming ends at a thumbnail that cannot be deleted.
        while (lackThumbnailCapacity() && getThumbnailRecordCount() > 0) {
            if (!clearOldestThumbnail()) {
                break;
            }
        }
        addThumbnailRecord(task->strImagePath, task->llModifyTime, name,
                           CFile::getLastModifyTime(getThumbnailFullPath(name)), size);
    }
    CData_Sig_generateThumbnailComplete* record = new CData_Sig_generateThumbnailComplete();
    if (record != NULL) {
        record->m_pItem = task->pItem;
        record->m_strImagePath = task->strImagePath;
        record->m_llImageModifyTime = task->llModifyTime;
        record->m_strThumbnailName = name;
        record->m_uiThumbnailSize = size;
        dispatchSignal(SIG_GENERATE_THUMBNAIL_COMPLETE, record); // freed by the framework
    }
}

unsigned int CImageThumbnailService::convertImage(const String& src, const String& dst, unsigned int width,
                                                  unsigned int height)
{
    // Width and height start at 0, so nothing is converted until both have been set.
    if (src.isEmpty() || dst.isEmpty() || width == 0 || height == 0) {
        return 0;
    }
    unsigned int size = 0;
    if (CImagePackager::getInstance()->convertImage(src, dst, width, height)) {
        CFile file;
        if (file.open(dst, true)) {
            long long bytes = file.getFileSize64();
            // The result is the size of the written file, and 0 stands for failure. An empty file,
            // or one whose size does not fit in 32 bits, therefore counts as failed too.
            size = bytes > 0 && bytes <= 0xFFFFFFFFll ? static_cast<unsigned int>(bytes) : 0;
        }
    }
    if (size == 0) {
        CLog::warning2(TAG, L"CImageThumbnailService: convert %ls to thumbnail failed.", src.getBuffer());
    }
    return size;
}

// --- records ---

void CImageThumbnailService::insertSorted(tagThumbnailRecord* record)
{
    unsigned int count = m_aryRecords.getCount();
    unsigned int at = count;
    // Searches from the end, since a new thumbnail is usually the newest. Equal times stop the
    // search, so a new record goes behind older ones of the same time: 20 into 10, 20, 30 gives at
    // = 2.
    while (at > 0 && m_aryRecords.getItem(at - 1)->llThumbnailModifyTime > record->llThumbnailModifyTime) {
        --at;
    }
    if (!m_aryRecords.addItem(record)) {
        delete record;
        return;
    }
    // The newer records move behind it, in their order.
    for (unsigned int k = at; k < count; ++k) {
        // The index stays at "at" because each removal moves the next record there. Appending 20
        // gives 10, 20, 30, 20; one round moves 30 to the end and leaves 10, 20, 20, 30.
        tagThumbnailRecord* newer = m_aryRecords.getItem(at);
        m_aryRecords.popItem(newer);
        m_aryRecords.addItem(newer); // cannot fail: the block held one more
    }
}

void CImageThumbnailService::loadThumbnailRecord(CSXMLElement* element)
{
    CAutoSync guard(m_recordLock);
    m_aryRecords.clear();
    CSXMLElement* list = element != NULL ? element->getSingleChild(L"THUMBNAIL") : NULL;
    if (list == NULL) {
        if (!m_strFolder.isEmpty()) {
            CLog::warning2(TAG, L"CImageThumbnailService: Can not find thumbnail record.");
        }
        return;
    }
    // Summed in 64 bits so that stored sizes cannot wrap the total: 3000000000 and 2000000000 give
    // 5000000000, which is then stored as 4294967295.
    unsigned long long used = 0;
    for (unsigned int i = 0; i < list->getChildCount(); ++i) {
        CSXMLElement* child = list->getChild(i);
        if (child == NULL || child->getName() != L"ThumbnailRecord") {
            continue;
        }
        String name = child->getAttributeString(L"ThumbnailName");
        // Stored data names a file to delete later: only a plain name inside the folder.
        if (!MediaPath::isPlainFileName(name)) {
            CLog::warning2(TAG, L"CImageThumbnailService: thumbnail record with the name %ls dropped.", name.getBuffer());
            continue;
        }
        tagThumbnailRecord* record = new tagThumbnailRecord();
        if (record == NULL) {
            break;
        }
        // The attribute names have to match those in saveThumbnailRecord() letter for letter,
        // "ImagPath" included, or saved records come back empty.
        record->strImagePath = child->getAttributeString(L"ImagPath");
        record->llImageModifyTime = child->getAttributeInt64(L"ImagModifyTime");
        record->strThumbnailName = name;
        record->llThumbnailModifyTime = child->getAttributeInt64(L"ThumbnailModifyTime");
        record->uiThumbnailSize = child->getAttributeUInt(L"ThumbnailSize");
        // Added before insertSorted(), which may delete the record.
        used += record->uiThumbnailSize;
        insertSorted(record);
    }
    // Taken while m_recordLock is still held. No other method here holds two of the locks at once;
    // one that does must keep this order, or two threads could block each other.
    CAutoSync sizeGuard(m_sizeLock);
    m_uiUsedSize = used > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(used);
}

void CImageThumbnailService::saveThumbnailRecord(CSXMLElement* element)
{
    if (element == NULL) {
        return;
    }
    CAutoSync guard(m_recordLock);
    // Adds a list on each call without looking for an existing one, so the element should come
    // without a THUMBNAIL child. The used size is not written, as loading sums it up again.
    CSXMLElement* list = element->addChild(L"THUMBNAIL");
    for (unsigned int i = 0; list != NULL && i < m_aryRecords.getCount(); ++i) {
        tagThumbnailRecord* record = m_aryRecords.getItem(i);
        CSXMLElement* child = list->addChild(L"ThumbnailRecord");
        if (child == NULL) {
            break;
        }
        child->setAttributeString(L"ImagPath", record->strImagePath);
        child->setAttributeInt64(L"ImagModifyTime", record->llImageModifyTime);
        child->setAttributeString(L"ThumbnailName", record->strThumbnailName);
        child->setAttributeInt64(L"ThumbnailModifyTime", record->llThumbnailModifyTime);
        child->setAttributeUInt(L"ThumbnailSize", record->uiThumbnailSize);
    }
}

bool CImageThumbnailService::isExistThumbnailRecord(const String& path, long long modifyTime, String& name,
                                                    unsigned int& size)
{
    CAutoSync guard(m_recordLock);
    for (unsigned int i = 0; i < m_aryRecords.getCount(); ++i) {
        tagThumbnailRecord* record = m_aryRecords.getItem(i);
        if (record->strImagePath == path && record->llImageModifyTime == modifyTime) {
            // The two outputs are written on a match only; handle() and clearThumbnail() read them
            // just when the result is true.
            name = record->strThumbnailName;
            size = record->uiThumbnailSize;
            return true;
        }
    }
    return false;
}

void CImageThumbnailService::addThumbnailRecord(const String& path, long long modifyTime, const String& name,
                                                long long thumbnailModifyTime, unsigned int size)
{
    tagThumbnailRecord* record = new tagThumbnailRecord();
    if (record == NULL) {
        return;
    }
    record->strImagePath = path;
    record->llImageModifyTime = modifyTime;
    record->strThumbnailName = name;
    record->llThumbnailModifyTime = thumbnailModifyTime;
    record->uiThumbnailSize = size;
    // Locked only after the record is filled, because until then no other thread can see it.
    CAutoSync guard(m_recordLock);
    insertSorted(record);
}

void CImageThumbnailService::clearThumbnailRecord(const String& path, long long modifyTime)
{
    CAutoSync guard(m_recordLock);
    for (unsigned int i = 0; i < m_aryRecords.getCount(); ++i) {
        tagThumbnailRecord* record = m_aryRecords.getItem(i);
        if (record->strImagePath == path && record->llImageModifyTime == modifyTime) {
            m_aryRecords.deleteItem(i);
            return;
        }
    }
    CLog::warning2(TAG, L"CImageThumbnailService: can not find thumbnail record and fail to delete.");
}

void CImageThumbnailService::clearThumbnailRecord(tagThumbnailRecord* record)
{
    CAutoSync guard(m_recordLock);
    m_aryRecords.deleteItem(record); // gone already: nothing happens
}

void CImageThumbnailService::clearAllThumbnailRecords()
{
    CAutoSync guard(m_recordLock);
    m_aryRecords.clear();
}

// Compares with the recorded names, not with the files on disk.
bool CImageThumbnailService::isThumbnailNameUsed(const String& name)
{
    CAutoSync guard(m_recordLock);
    for (unsigned int i = 0; i < m_aryRecords.getCount(); ++i) {
        if (m_aryRecords.getItem(i)->strThumbnailName == name) {
            return true;
        }
    }
    return false;
}

unsigned int CImageThumbnailService::getThumbnailRecordCount()
{
    CAutoSync guard(m_recordLock);
    return m_aryRecords.getCount();
}

void CImageThumbnailService::getThumbnailRecords(Array2<String>& names)
{
    CAutoSync guard(m_recordLock);
    for (unsigned int i = 0; i < m_aryRecords.getCount(); ++i) {
        // Appends to the caller's array without emptying it first.
        names.addItem(m_aryRecords.getItem(i)->strThumbnailName);
    }
}

bool CImageThumbnailService::getThumbnailRecord(unsigned int index, tagThumbnailRecord& record)
{
    CAutoSync guard(m_recordLock);
    const tagThumbnailRecord* found = m_aryRecords.getItem(index);
    if (found == NULL) {
        return false;
    }
    // The fields are copied out so the caller holds no pointer to a record that another thread may
    // delete once the lock is released.
    record.strImagePath = found->strImagePath;
    record.llImageModifyTime = found->llImageModifyTime;
    record.strThumbnailName = found->strThumbnailName;
    record.llThumbnailModifyTime = found->llThumbnailModifyTime;
    record.uiThumbnailSize = found->uiThumbnailSize;
    return true;
}

// --- used size ---

void CImageThumbnailService::addThumbnailUsedSize(unsigned int size)
{
    CAutoSync guard(m_sizeLock);
    // Compares with the room left, because the sum itself could wrap. With 4294967290 used, 5 are
    // left, so adding 10 stops at 4294967295.
    m_uiUsedSize = size > 0xFFFFFFFFu - m_uiUsedSize ? 0xFFFFFFFFu : m_uiUsedSize + size;
}

void CImageThumbnailService::freeThumbnailUsedSize(unsigned int size)
{
    CAutoSync guard(m_sizeLock);
    // Stops at 0: taking 50 from 40 would otherwise wrap to 4294967286 and make the trimming see a
    // full store.
    m_uiUsedSize = size > m_uiUsedSize ? 0 : m_uiUsedSize - size;
}

bool CImageThumbnailService::lackThumbnailCapacity()
{
    CAutoSync guard(m_sizeLock);
    // A total equal to the capacity still fits. With the start capacity of 0, each new thumbnail
    // makes handle() trim the older ones.
    return m_uiUsedSize > m_uiCapacity;
}

unsigned int CImageThumbnailService::getThumbnailUsedSize()
{
    CAutoSync guard(m_sizeLock);
    return m_uiUsedSize;
}

// --- deleting ---

void CImageThumbnailService::clearThumbnail(const String& path, long long modifyTime)
{
    String name;
    unsigned int size = 0;
    if (!isExistThumbnailRecord(path, modifyTime, name, size)) {
        return;
    }
    String full = getThumbnailFullPath(name);
    // The file goes first. If that fails, record and used size stay as they are and still describe
    // the file on disk.
    if (!CFile::deleteFile(full)) {
        CLog::warning2(TAG, L"CImageThumbnailService: delete thumbnail file:%ls failed.", full.getBuffer());
        return;
    }
    freeThumbnailUsedSize(size);
    clearThumbnailRecord(path, modifyTime);
}

bool CImageThumbnailService::clearOldestThumbnail()
{
    String name;
    unsigned int size = 0;
    tagThumbnailRecord* oldest = NULL;
    {
        CAutoSync guard(m_recordLock);
        if (m_aryRecords.getCount() == 0) {
            return false;
        }
        oldest = m_aryRecords.getItem(0);
        // Name and size are copied under the lock, because another thread may delete the record
        // once it is released. After that, the pointer serves only to find the entry again and is
        // not dereferenced here.
        name = oldest->strThumbnailName;
        size = oldest->uiThumbnailSize;
    }
    String full = getThumbnailFullPath(name);
    if (!CFile::deleteFile(full)) {
        CLog::warning2(TAG, L"CImageThumbnailService: delete thumbnail file:%ls failed.", full.getBuffer());
        // Returning false makes the trimming in handle() stop; otherwise it would try the same
        // oldest record forever.
        return false;
    }
    freeThumbnailUsedSize(size);
    clearThumbnailRecord(oldest);
    CData_Sig_deleteThumbnailComplete* record = new CData_Sig_deleteThumbnailComplete();
    if (record != NULL) {
        record->m_strThumbnailName = name;
        // Unlike clearThumbnail(), this removal is the worker's own choice, so it is signalled.
        // The browser then finds the item by its thumbnail path and empties that path.
        dispatchSignal(SIG_DELETE_THUMBNAIL_COMPLETE, record);
    }
    return true;
}

} // namespace Tavrel
