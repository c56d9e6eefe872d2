// The device file browser of the media-device feature.
#include "features/media/device/CDiskBrowser.h"

#include "features/media/device/CAbstSvcBaseMediaDevice.h"
#include "features/media/device/CLogicBaseMediaDevice.h"

namespace Tavrel {

// Turns the base browser's count and page requests into media-device service calls for one fixed
// device slot, and reports progress as events on the media-device logic. After initialize the
// proxy's responses arrive in onDispatchEvent, which hands them to the base class.
CDiskBrowser::CDiskBrowser() : CMediaBrowser(), IEventListener(), m_eDeviceType(MEDIA_DEVICE_DISK) {}

CDiskBrowser::~CDiskBrowser() {}

CDiskBrowser* CDiskBrowser::createObject()
{
    return new CDiskBrowser();
}

bool CDiskBrowser::initialize()
{
    Pattern::addListener(CAbstSvcBaseMediaDevice::getInstance(), this);
    return true;
}

void CDiskBrowser::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseMediaDevice::getInstance(), this);
}

void CDiskBrowser::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!Pattern::isSender(sender, CAbstSvcBaseMediaDevice::getInstance())) {
        return;
    }
    // The ids are those of requestChildItemCount and requestChildItems in the service's method
    // table; other responses, such as 3 for device info, are left to the logic.
    if (id == 4) {
        onRspRequestChildItemCount(data);
    } else if (id == 5) {
        onRspRequestChildItems(data);
    }
}

void CDiskBrowser::raise(unsigned int eventId)
{
    CLogicBaseMediaDevice* logic = CLogicBaseMediaDevice::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, NULL);
    }
}

void CDiskBrowser::_requestChildItemCount(CDataMediaItem* parent)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseMediaDevice, requestChildItemCount(m_eDeviceType, parent, 0));
}

void CDiskBrowser::_requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count)
{
    // Checked before the call, so event 31 goes out ahead of the page request; once the parent has
    // children, further pages are requested without it.
    if (m_pCurrentParent != NULL && m_pCurrentParent->getChildRealSize() == 0) {
        raise(31);
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseMediaDevice, requestChildItems(m_eDeviceType, parent, start, count, 0));
}

void CDiskBrowser::_onRspRequestChildItemCount(Object*)
{
    raise(30);
}

void CDiskBrowser::_onRspRequestChildItems(Object*)
{
    raise(isComplete(m_pCurrentParent) ? 33 : 32);
}

} // namespace Tavrel
