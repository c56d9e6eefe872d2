// CDiskBrowser: browses one device's file system page by page through the media-device service;
// its events (30 count, 31 first page asked, 32 page still incomplete, 33 complete) are raised on
// the media-device logic. No search, no thumbnails, no delete hooks; its copy worker is unheard.
#pragma once

#include "features/media/common/CMediaBrowser.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CDiskBrowser : public CMediaBrowser, public IEventListener {
public:
    CDiskBrowser();
    virtual ~CDiskBrowser();
    static CDiskBrowser* createObject();

    // Listens on the media-device proxy (and stops).
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // Proxy responses 4 and 5 to the base's count and page answers.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    EMediaDeviceType getDeviceType() const { return m_eDeviceType; }

    TAVREL_DECLARE_ALLOCATOR("CDiskBrowser")

protected:
    virtual void _requestChildItemCount(CDataMediaItem* parent) override;
    virtual void _requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count) override;
    virtual void _searchChildItem(CDataMediaItem*, const String&, bool) override {}
    virtual void _requestSearchedChildItemResult(CDataMediaItem*, unsigned int, unsigned int) override {}
    virtual void _preDeleteSelectedItemsFromDisk(CDataMediaItem*, EMediaType) override {}
    virtual void _deleteSelectedItemsFromDisk(Array2<String>&, EMediaType) override {}
    virtual void _onRspRequestChildItemCount(Object* answer) override;
    virtual void _onRspRequestChildItems(Object* answer) override;
    virtual void _onRspSearchChildItem(Object*) override {}
    virtual void _onRspRequestSearchedChildItemResult(Object*) override {}
    virtual void _onSigCopyFileStart(Object*) override {}
    virtual void _onSigCopyFileProgressChanged(Object*) override {}
    virtual void _onSigCopyFileComplete(Object*) override {}
    virtual void _onSigCopyFileCanceled(Object*) override {}
    virtual void _onSigCopyFileFailed(Object*) override {}
    virtual void _onSigCopyFileNotifyFileSize(Object*) override {}
    virtual void _onSigCopyorSkipFile(Object*) override {}
    virtual void _onSigBrowserError(Object*) override {}

private:
    void raise(unsigned int eventId);

    EMediaDeviceType m_eDeviceType; // 3
};

} // namespace Tavrel
