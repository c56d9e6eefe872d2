// CImageBrowser: the media browser bound to the image service, with the thumbnail worker: it
// queues the image files of a fully loaded folder for thumbnails and raises the image logic's
// browse (3-6, 14-17), copy (30-36), delete (37, 38), thumbnail (40, 41) and error (42) events.
#pragma once

#include "features/media/common/CMediaBrowser.h"
#include "features/media/image/CImageThumbnailService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CImageBrowser : public CMediaBrowser, public IEventListener {
public:
    CImageBrowser();
    // Deletes the thumbnail worker (it stops first).
    virtual ~CImageBrowser();
    static CImageBrowser* createObject();

    // Listens on the copy worker, the thumbnail worker and the image proxy.
    virtual bool initialize() override;
    // Stops listening, stops the thumbnail worker and drops its tasks; a copy goes on.
    virtual void unInitialize() override;
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    void onSigGenerateThumbnailComplete(Object* record);
    void onSigDeleteThumbnailComplete(Object* record);

    void setThumbnailThreadPriority(int priority);
    void setThumbnailWidth(unsigned int v);
    unsigned int getThumbnailWidth() const;
    void setThumbnailHeight(unsigned int v);
    unsigned int getThumbnailHeight() const;
    void setThumbnailTargetFolder(const String& folder);
    String getThumbnailTargetFolder() const;
    void setThumbnailCapacity(unsigned int v);
    unsigned int getThumbnailCapacity() const;
    CImageThumbnailService* getThumbnailService() const { return m_pThumbnailService; }

    TAVREL_DECLARE_ALLOCATOR("CImageBrowser")

protected:
    virtual void _requestChildItemCount(CDataMediaItem* parent) override;
    virtual void _requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count) override;
    virtual void _searchChildItem(CDataMediaItem* parent, const String& keyword, bool flag) override;
    virtual void _requestSearchedChildItemResult(CDataMediaItem* parent, unsigned int start, unsigned int count) override;
    virtual void _preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type) override;
    virtual void _deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type) override;
    virtual void _onRspRequestChildItemCount(Object* answer) override;
    virtual void _onRspRequestChildItems(Object* answer) override;
    virtual void _onRspSearchChildItem(Object* answer) override;
    virtual void _onRspRequestSearchedChildItemResult(Object* answer) override;
    virtual void _onSigCopyFileStart(Object* record) override;
    virtual void _onSigCopyFileProgressChanged(Object* record) override;
    virtual void _onSigCopyFileComplete(Object* record) override;
    virtual void _onSigCopyFileCanceled(Object* record) override;
    virtual void _onSigCopyFileFailed(Object* record) override;
    virtual void _onSigCopyFileNotifyFileSize(Object* record) override;
    virtual void _onSigCopyorSkipFile(Object* record) override;
    virtual void _onSigBrowserError(Object* record) override;

private:
    void raise(unsigned int eventId, Object* payload);
    void syncCopied();
    static bool isImage(Object* copyRecord);

    CImageThumbnailService* m_pThumbnailService; // owned
    // The selected image files of a delete in progress, with their modification times; their
    // thumbnails are cleared for those the base reports deleted.
    Array2<String> m_aryDeletingPaths;
    Array2<long long> m_aryDeletingTimes;
};

} // namespace Tavrel
