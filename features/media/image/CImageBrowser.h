// CImageBrowser: the media browser bound to the image service, with the thumbnail worker: it
// queues the image files of a fully loaded folder for thumbnails and raises the image logic's
// browse (3-6, 14-17), copy (30-36), delete (37, 38), thumbnail (40, 41) and error (42) events.
#pragma once

#include "features/media/common/CMediaBrowser.h"
#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/image/CImageThumbnailService.h"

namespace Tavrel {

class CImageBrowser : public CMediaServiceBrowser<CAbstSvcBaseImage> {
public:
    CImageBrowser();
    // Deletes the thumbnail worker (it stops first).
    virtual ~CImageBrowser();
    static CImageBrowser* createObject();

    // Listens on the copy worker, the thumbnail worker and the image proxy.
    virtual bool initialize() override;
    // Stops listening, stops the thumbnail worker and drops its tasks; a copy goes on.
    virtual void unInitialize() override;
    // The base's routing, and the thumbnail worker's signals.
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
    typedef CMediaServiceBrowser<CAbstSvcBaseImage> Base;

    // What the base does, with the thumbnails: the selected images' thumbnails go with their
    // files; a new child count restarts the worker with no task; a page that completes the
    // current parent queues its image files.
    virtual void _preDeleteSelectedItemsFromDisk(CDataMediaItem* parent, EMediaType type) override;
    virtual void _deleteSelectedItemsFromDisk(Array2<String>& deletedPaths, EMediaType type) override;
    virtual void _onRspRequestChildItemCount(Object* answer) override;
    virtual void _onRspRequestChildItems(Object* answer) override;

private:
    CImageThumbnailService* m_pThumbnailService; // owned
    // The selected image files of a delete in progress, with their modification times; their
    // thumbnails are cleared for those the base reports deleted.
    Array2<String> m_aryDeletingPaths;
    Array2<long long> m_aryDeletingTimes;
};

} // namespace Tavrel
