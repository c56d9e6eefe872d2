// CVideoBrowser: the media browser bound to the video service; raises the video logic's browse
// (10-17), thumbnail (20), copy (30-36), delete (37, 38) and error (39) events.
#pragma once

#include "features/media/common/CMediaBrowser.h"
#include "features/media/video/CAbstSvcBaseVideo.h"

namespace Tavrel {

class CVideoBrowser : public CMediaServiceBrowser<CAbstSvcBaseVideo> {
public:
    CVideoBrowser();
    virtual ~CVideoBrowser();
    static CVideoBrowser* createObject();

    // The base's routing, and the proxy's thumbnail signal 1002.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    // Signal 1002: the thumbnail path of a video file among the current parent's children.
    void onSigThumbnailReady(Object* record);

    TAVREL_DECLARE_ALLOCATOR("CVideoBrowser")
};

} // namespace Tavrel
