// The video feature's browser.
#include "features/media/video/CVideoBrowser.h"

#include "features/media/video/CLogicBaseVideo.h"

namespace Tavrel {

namespace {
// Fits the generic media browser to the video proxy by giving it the event ids to raise and a way
// to find the logic. Thumbnail signals are handled here; every other event goes on to the base
// class.
const tagMediaBrowserEvents VIDEO_EVENTS = {10, 11, 12, 13, 39, false};
// Passed as a function because the browser is constructed as a member of the logic, before that
// constructor's body sets s_pInstance.
CBaseLogic* videoLogic()
{
    return CLogicBaseVideo::getInstance();
}
} // namespace

CVideoBrowser::CVideoBrowser() : CMediaServiceBrowser<CAbstSvcBaseVideo>(MEDIA_TYPE_VIDEO, VIDEO_EVENTS, &videoLogic)
{
}

CVideoBrowser::~CVideoBrowser() {}

CVideoBrowser* CVideoBrowser::createObject()
{
    return new CVideoBrowser();
}

void CVideoBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (id == 1002 && Pattern::isSender(sender, CAbstSvcBaseVideo::getInstance())) {
        onSigThumbnailReady(data);
        return;
    }
    CMediaServiceBrowser<CAbstSvcBaseVideo>::onDispatchEvent(sender, id, data);
}

void CVideoBrowser::onSigThumbnailReady(Object* record)
{
    CData_Sig_Video_thumbnail* thumbnail = static_cast<CData_Sig_Video_thumbnail*>(record);
    if (thumbnail == NULL || m_pCurrentParent == NULL) {
        return;
    }
    // Only the current parent's children are searched; a thumbnail for an id not among them is
    // dropped without an event.
    CDataMediaItem* child = m_pCurrentParent->getChildByID(thumbnail->m_uiItemID);
    // Only a video file has a thumbnail path; a folder with that id is left alone.
    if (child == NULL || child->getType() != MEDIA_ITEM_VIDEO_FILE) {
        return;
    }
    static_cast<CDataVideoFile*>(child)->setThumbnailPath(thumbnail->m_strThumbnailPath);
    raise(20, NULL);
}

} // namespace Tavrel
