// CVideoBrowser: the media browser bound to the video service; raises the video logic's browse
// (10-17), thumbnail (20), copy (30-36), delete (37, 38) and error (39) events.
#pragma once

#include "features/media/common/CMediaBrowser.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CVideoBrowser : public CMediaBrowser, public IEventListener {
public:
    CVideoBrowser();
    virtual ~CVideoBrowser();
    static CVideoBrowser* createObject();

    // Listens on its copy worker and on the video proxy (and stops; a running copy goes on).
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    // Signal 1002: the thumbnail path of a video file among the current parent's children.
    void onSigThumbnailReady(Object* record);

    TAVREL_DECLARE_ALLOCATOR("CVideoBrowser")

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
    // The copied targets to the media server, for the disk browser's device.
    void syncCopied();
    static bool isVideo(Object* copyRecord);
};

} // namespace Tavrel
