// The simulated media-device service.
#include "simulation/media/CImpSvcMediaDevice.h"

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "features/media/device/CAbstSvcBaseMediaDevice.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Stands in for a set of media devices with constant answers and made-up folders; no real device
// is queried. Queries build a record and send it through the proxy as a method response carrying
// the caller's id, while a selection is answered with signals alone. No selection is remembered,
// so the answers depend on nothing but the arguments of each call.
TAVREL_IMPSVC_DEFINE(MediaDevice)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(MediaDevice)

namespace {
const wchar_t* const TAG = L"HMIApp";

// Describes any device type the same way, as holding audio but no video or images, so both signals
// of a selection agree.
void fillDevice(CData_MediaDevice& device, EMediaDeviceType type)
{
    device.m_eDeviceType = type;
    device.m_eDeviceStatus = MEDIA_DEVICE_STATUS_0;
    device.m_bHasAudio = true;
    device.m_bHasVideo = false;
    device.m_bHasImage = false;
}
} // namespace

CImpSvcMediaDevice::CImpSvcMediaDevice() : m_bAvailable(false)
{
    CAbstSvcBaseMediaDevice* proxy = CAbstSvcBaseMediaDevice::getInstance();
    // Creating the service is itself the announcement; without a proxy there is nobody to signal
    // and it is skipped.
    if (proxy != NULL) {
        Simulated::signal(proxy, EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    }
}

CImpSvcMediaDevice::~CImpSvcMediaDevice() {}

// Just the type of each device is set; the other fields keep what the record's constructor gave
// them. When memory runs out midway, the devices added so far are still sent.
unsigned int CImpSvcMediaDevice::getDevices(unsigned int callerId)
{
    CData_Rsp_getDevices* record = new CData_Rsp_getDevices();
    if (record == NULL) {
        return 0;
    }
    const EMediaDeviceType types[] = {MEDIA_DEVICE_1, MEDIA_DEVICE_DISK, MEDIA_DEVICE_10};
    for (EMediaDeviceType type : types) {
        CData_MediaDevice* device = new CData_MediaDevice();
        if (device == NULL) {
            break;
        }
        device->m_eDeviceType = type;
        if (!record->m_aryDevices.addItem(device)) {
            // The array did not take the device, so it must be freed here.
            delete device;
            break;
        }
    }
    CAbstSvcBaseMediaDevice::getInstance()->dispatchMethodResponse(0, callerId, record);
    return 0;
}

// The active signal goes out before the content signal, and each is sent even if the other's
// record could not be allocated. The media type appears in the first one alone, and the device is
// not checked against the list of getDevices.
unsigned int CImpSvcMediaDevice::selectDevice(EMediaDeviceType device, EMediaType media, unsigned int)
{
    CAbstSvcBaseMediaDevice* proxy = CAbstSvcBaseMediaDevice::getInstance();
    CData_Sig_deviceActive* active = new CData_Sig_deviceActive();
    if (active != NULL) {
        active->m_eMediaType = media;
        fillDevice(active->m_device, device);
        proxy->dispatchSignal(1002, active);
    }
    CData_Sig_deviceContent* content = new CData_Sig_deviceContent();
    if (content != NULL) {
        fillDevice(content->m_device, device);
        proxy->dispatchSignal(1001, content);
    }
    return 0;
}

unsigned int CImpSvcMediaDevice::disSelectDevice(EMediaDeviceType, EMediaType, unsigned int)
{
    return 0;
}

unsigned int CImpSvcMediaDevice::getDeviceInfo(EMediaDeviceType device, unsigned int flags, unsigned int callerId)
{
    CData_Rsp_getDeviceInfo* record = new CData_Rsp_getDeviceInfo();
    if (record == NULL) {
        return 0;
    }
    record->m_eDeviceType = device;
    // The flags are passed back as the mask but do not select anything: both sizes are filled in
    // for every request.
    record->m_info.m_uiMask = flags;
    record->m_info.m_aullSize[6] = FREE_SIZE;
    record->m_info.m_aullSize[7] = TOTAL_SIZE;
    CAbstSvcBaseMediaDevice::getInstance()->dispatchMethodResponse(3, callerId, record);
    return 0;
}

// Every parent has one child, so the generated tree has no bottom and a browser can keep stepping
// down.
unsigned int CImpSvcMediaDevice::requestChildItemCount(EMediaDeviceType device, CDataMediaItem* parent,
                                                       unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcMediaDevice::getFileItemCount: eDeviceType(%ld)", static_cast<long>(device));
    if (parent == NULL) {
        return 0;
    }
    CData_Rsp_requestChildItemCount* record = new CData_Rsp_requestChildItemCount();
    if (record == NULL) {
        return 0;
    }
    record->setParent(parent);
    record->m_uiCount = 1;
    CAbstSvcBaseMediaDevice::getInstance()->dispatchMethodResponse(4, callerId, record);
    return 0;
}

// Items are generated from their index, so the same page always gives the same names. Start 2 and
// count 3 under the disk root give audiofold2, audiofold3 and audiofold4. The count comes from the
// caller and is not compared with requestChildItemCount; a count of 0 gives an empty response.
unsigned int CImpSvcMediaDevice::requestChildItems(EMediaDeviceType device, CDataMediaItem* parent, unsigned int start,
                                                   unsigned int count, unsigned int callerId)
{
    if (parent == NULL) {
        return 0;
    }
    CLog::info(TAG, L"CImpSvcMediaDevice::getFileItems: eDeviceType (%ld) Type(%ld) StartIndex(%ld) Count(%d) Token(%ld)",
               static_cast<long>(device), static_cast<long>(parent->getType()), static_cast<long>(start),
               static_cast<int>(count), static_cast<long>(callerId));
    CData_Rsp_requestChildItems* record = new CData_Rsp_requestChildItems();
    if (record == NULL) {
        return 0;
    }
    record->setParent(parent);
    record->m_uiStartIndex = start;
    // The second condition stops the loop when k wraps past the largest unsigned value. With start
    // 4294967294 and count 5, two items are made; then k becomes 0, which is below start.
    for (unsigned int k = start; k - start < count && k >= start; ++k) {
        CData_MediaItem* item = new CData_MediaItem();
        if (item == NULL) {
            break;
        }
        if (parent->getType() == MEDIA_ITEM_ROOT_DISK_FOLDER) {
            item->m_eType = MEDIA_ITEM_DISK_FOLDER;
            item->addProperty(L"name", String::format(L"audiofold%d", static_cast<int>(k)));
        } else if (parent->getType() == MEDIA_ITEM_DISK_FOLDER) {
            item->m_eType = MEDIA_ITEM_DISK_FOLDER;
            item->addProperty(L"name", String::format(L"audiofoldchild%d", static_cast<int>(k)));
        } else {
            // Other parents get items of their own type without a name property.
            item->m_eType = parent->getType();
        }
        if (!record->m_aryItems.addItem(item)) {
            delete item;
            break;
        }
    }
    // A page cut short by a failed allocation is still sent with the items it has.
    CAbstSvcBaseMediaDevice::getInstance()->dispatchMethodResponse(5, callerId, record);
    return 0;
}

} // namespace Tavrel
