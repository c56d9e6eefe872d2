// CImageThumbnailService: the image browser's "ImageThumbnail" worker: converts queued image
// files into thumbnails in the thumbnail folder, remembers them as records (the image logic's
// data), answers a known image from its record, and keeps the folder within its capacity by
// deleting the oldest thumbnails first. It speaks through signals 2000 and 2001 on itself.
#pragma once

#include "containers/Array.h"
#include "features/media/common/CDataMediaItem.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/thread/CSyncObject.h"
#include "platform/framework/thread/CThread.h"

namespace Tavrel {

// Signal 2000: a thumbnail is ready (made now or known from a record).
class CData_Sig_generateThumbnailComplete : public CBaseData {
public:
    CData_Sig_generateThumbnailComplete() : m_pItem(NULL), m_llImageModifyTime(0), m_uiThumbnailSize(0) {}
    CDataImageFile* m_pItem; // not owned: the browser's item, an identity only
    String m_strImagePath;
    long long m_llImageModifyTime;
    String m_strThumbnailName;
    unsigned int m_uiThumbnailSize;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_generateThumbnailComplete")
};

// Signal 2001: a thumbnail was deleted to make room.
class CData_Sig_deleteThumbnailComplete : public CBaseData {
public:
    String m_strThumbnailName;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deleteThumbnailComplete")
};

// Threads: the framework thread configures the service (before the worker first starts), queues
// and clears tasks, starts and stops the worker, loads and saves the records and clears one
// image's thumbnail; the worker runs run() and sends the signals. m_taskLock guards m_aryTasks,
// m_sizeLock m_uiUsedSize, m_recordLock m_aryRecords; one lock is held at a time.
class CImageThumbnailService : public CThread, public CBaseService {
public:
    enum ESignal { SIG_GENERATE_THUMBNAIL_COMPLETE = 2000, SIG_DELETE_THUMBNAIL_COMPLETE = 2001 };

    struct tagConvertTask {
        CDataImageFile* pItem; // not owned
        String strImagePath;
        long long llModifyTime;
        tagConvertTask() : pItem(NULL), llModifyTime(0) {}
        TAVREL_DECLARE_ALLOCATOR("tagConvertTask")
    };
    struct tagThumbnailRecord {
        String strImagePath;
        long long llImageModifyTime;
        String strThumbnailName; // a plain file name inside the thumbnail folder
        long long llThumbnailModifyTime;
        unsigned int uiThumbnailSize;
        tagThumbnailRecord() : llImageModifyTime(0), llThumbnailModifyTime(0), uiThumbnailSize(0) {}
        TAVREL_DECLARE_ALLOCATOR("tagThumbnailRecord")
    };

    CImageThumbnailService();
    // Stops the worker, then deletes the tasks and records; the files stay.
    virtual ~CImageThumbnailService();

    virtual bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Object* record) override;
    // The error word of a response record.
    virtual bool checkError(Object* record) override;

    void setThumbnailWidth(unsigned int v) { if (v != m_uiWidth) m_uiWidth = v; }
    void setThumbnailHeight(unsigned int v) { if (v != m_uiHeight) m_uiHeight = v; }
    void setThumbnailCapacity(unsigned int v) { if (v != m_uiCapacity) m_uiCapacity = v; }
    void setThumbnailTargetFolder(const String& folder) { m_strFolder = folder; }
    unsigned int getThumbnailWidth() const { return m_uiWidth; }
    unsigned int getThumbnailHeight() const { return m_uiHeight; }
    unsigned int getThumbnailCapacity() const { return m_uiCapacity; }
    String getThumbnailTargetFolder() const { return m_strFolder; }
    String getThumbnailFullPath(const String& name) const { return m_strFolder + L"/" + name; }

    // Queues an image file with a path; wakes the worker.
    void addConvertTask(CDataImageFile* item);
    void clearAllConvertTasks();
    unsigned int getConvertTaskCount();

    // The "THUMBNAIL" child of element, one "ThumbnailRecord" per record. A record whose
    // thumbnail name is not a plain file name is dropped with a warning.
    void loadThumbnailRecord(CSXMLElement* element);
    void saveThumbnailRecord(CSXMLElement* element);
    bool isExistThumbnailRecord(const String& path, long long modifyTime, String& name, unsigned int& size);
    void addThumbnailRecord(const String& path, long long modifyTime, const String& name, long long thumbnailModifyTime,
                            unsigned int size);
    void clearThumbnailRecord(const String& path, long long modifyTime);
    void clearThumbnailRecord(tagThumbnailRecord* record);
    void clearAllThumbnailRecords();
    unsigned int getThumbnailRecordCount();
    // Whether a record already names that thumbnail file.
    bool isThumbnailNameUsed(const String& name);
    // Copies of the records, oldest thumbnail first (for tests and the log).
    void getThumbnailRecords(Array2<String>& names);
    // A copy of the record at index (oldest thumbnail first); false past the end.
    bool getThumbnailRecord(unsigned int index, tagThumbnailRecord& record);

    void addThumbnailUsedSize(unsigned int size);
    void freeThumbnailUsedSize(unsigned int size);
    bool lackThumbnailCapacity();
    unsigned int getThumbnailUsedSize();

    // The thumbnail of one image (dispatch thread; no signal).
    void clearThumbnail(const String& path, long long modifyTime);
    // The oldest thumbnail (worker); true when one was deleted.
    bool clearOldestThumbnail();
    // The thumbnail's size in bytes, 0 on failure.
    unsigned int convertImage(const String& src, const String& dst, unsigned int width, unsigned int height);

    TAVREL_DECLARE_ALLOCATOR("CImageThumbnailService")

protected:
    virtual void run() override;

private:
    // Inserts after every record with a thumbnail time not above its own (keeps the order stable).
    void insertSorted(tagThumbnailRecord* record);
    void handle(tagConvertTask* task);

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    String m_strFolder; // empty: thumbnails off
    unsigned int m_uiCapacity;
    unsigned int m_uiUsedSize;
    CSyncObject m_taskLock;
    CSyncObject m_sizeLock;
    CSyncObject m_recordLock;
    Array<tagConvertTask> m_aryTasks;         // owned, oldest first
    Array<tagThumbnailRecord> m_aryRecords;   // owned, oldest thumbnail first
};

} // namespace Tavrel
