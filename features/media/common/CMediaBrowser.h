// CMediaBrowser: the base of the video, audio, image and device file browsers: root items, child
// counts and pages of 20 fetched from a service with one page request in flight, keyword search,
// deleting the selected files of a folder, and copying them through the browser's copy worker.
// Every service call and every logic event goes through the subclass's hooks.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/framework/CPageRequestHelper.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/CMediaCopyService.h"
#include "features/media/common/MediaRecords.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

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

} // namespace Tavrel
