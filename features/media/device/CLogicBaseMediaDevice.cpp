// The media-device feature's logic.
#include "features/media/device/CLogicBaseMediaDevice.h"

namespace Tavrel {

// Keeps a table of device slots in step with the media-device service and tells listeners what
// changed. Requests go out through the service proxy; its responses and signals come back to
// handlers that look up the slot by type, update it and dispatch an event. The handlers never add
// a slot, so initialize builds the table before it asks for the device list. The disk browser is a
// member and raises its own events through this object.
TAVREL_DEFINE_LOGIC_NAME(MediaDevice)
TAVREL_LOGIC_DEFINE(MediaDevice)

namespace {
// The order sets the index used by getDeviceByIndex. The type values have gaps, so a type is not
// an index: MEDIA_DEVICE_10 sits at index 5.
const EMediaDeviceType DEVICE_TYPES[CLogicBaseMediaDevice::DEVICE_COUNT] = {
    MEDIA_DEVICE_1,  MEDIA_DEVICE_2,  MEDIA_DEVICE_DISK, MEDIA_DEVICE_4,  MEDIA_DEVICE_5,  MEDIA_DEVICE_10,
    MEDIA_DEVICE_11, MEDIA_DEVICE_12, MEDIA_DEVICE_13,   MEDIA_DEVICE_20, MEDIA_DEVICE_21, MEDIA_DEVICE_22};
}

CLogicBaseMediaDevice::CLogicBaseMediaDevice()
    : CBaseLogic(), m_aryDevices(), m_uiGetDevicesRequest(0), m_uiLastErrorCode(0), m_diskBrowser()
{
    s_pInstance = this;
}

CLogicBaseMediaDevice::~CLogicBaseMediaDevice()
{
    s_pInstance = NULL;
    m_aryDevices.clear();
}

void CLogicBaseMediaDevice::loadLogicConfig(CINIParser*) {}
void CLogicBaseMediaDevice::loadLogicData(CSXMLElement*) {}
void CLogicBaseMediaDevice::saveLogicData(CSXMLElement*) {}
void CLogicBaseMediaDevice::outputLogicLogData(CSXMLElement*) {}

bool CLogicBaseMediaDevice::initialize()
{
    // Listening starts before the device list is requested, so its answer has a receiver. On
    // failure no slots are built and the disk browser stays uninitialized.
    if (!Pattern::startListening(this, CAbstSvcBaseMediaDevice::getInstance())) {
        return false;
    }
    initAllMediaDevice();
    // If the service is not available yet, onSigServiceAvailable makes this request later.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseMediaDevice, isAvailable())) {
        requestDevices();
    }
    m_diskBrowser.initialize();
    return true;
}

void CLogicBaseMediaDevice::unInitialize()
{
    // The array owns the slots, so pointers obtained from getDeviceByType or from an event payload
    // are invalid after this.
    m_aryDevices.clear();
    Pattern::removeListener(CAbstSvcBaseMediaDevice::getInstance(), this);
    m_diskBrowser.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseMediaDevice::initAllMediaDevice()
{
    // Clearing first keeps a second initialize from doubling the slots.
    m_aryDevices.clear();
    for (unsigned int i = 0; i < DEVICE_COUNT; ++i) {
        CDataMediaDevice* device = new CDataMediaDevice();
        if (device == NULL) {
            return;
        }
        device->setDeviceType(DEVICE_TYPES[i]);
        // Ownership passes to the array only when the add succeeds, so a rejected device is
        // deleted here. Slots added before it remain, which leaves a shorter table.
        if (!m_aryDevices.addItem(device)) {
            delete device;
            return;
        }
    }
}

void CLogicBaseMediaDevice::requestDevices()
{
    // The last request stays when no call is made.
    if (TAVREL_HAS_SERVICE(CAbstSvcBaseMediaDevice, "getDevices(0)")) {
        // The id is kept so that onRspGetDevices accepts only the answer to the latest request.
        m_uiGetDevicesRequest = CAbstSvcBaseMediaDevice::getService()->getDevices(0);
    }
}

CDataMediaDevice* CLogicBaseMediaDevice::getDeviceByType(EMediaDeviceType type) const
{
    for (unsigned int i = 0; i < m_aryDevices.getCount(); ++i) {
        CDataMediaDevice* device = m_aryDevices.getItem(i);
        if (device != NULL && device->getDeviceType() == type) {
            return device;
        }
    }
    return NULL;
}

void CLogicBaseMediaDevice::selectDevice(EMediaDeviceType type, EMediaType media)
{
    CDataMediaDevice* device = getDeviceByType(type);
    if (device == NULL || !TAVREL_HAS_SERVICE(CAbstSvcBaseMediaDevice, "selectDevice(type, media, 0)")) {
        return;
    }
    // Set before the call, so an activation handled while the call runs is not overwritten
    // afterwards. onSigDeviceActive or a reset clears the flag.
    device->setSelectingDevice(true);
    CAbstSvcBaseMediaDevice::getService()->selectDevice(type, media, 0);
}

void CLogicBaseMediaDevice::disSelectDevice(EMediaDeviceType type, EMediaType media)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseMediaDevice, disSelectDevice(type, media, 0));
}

CDataMediaDevice* CLogicBaseMediaDevice::findActiveDeviceByMediaType(EMediaType media) const
{
    for (unsigned int i = 0; i < m_aryDevices.getCount(); ++i) {
        CDataMediaDevice* device = m_aryDevices.getItem(i);
        if (device == NULL) {
            continue;
        }
        // The first match is enough, because a completed onSigDeviceActive leaves at most one slot
        // active per media kind. MEDIA_TYPE_NONE matches no branch and gives NULL.
        if ((media == MEDIA_TYPE_AUDIO && device->getAudioActive()) ||
            (media == MEDIA_TYPE_VIDEO && device->getVideoActive()) ||
            (media == MEDIA_TYPE_IMAGE && device->getImageActive())) {
            return device;
        }
    }
    return NULL;
}

bool CLogicBaseMediaDevice::isSelectingDevice() const
{
    for (unsigned int i = 0; i < m_aryDevices.getCount(); ++i) {
        CDataMediaDevice* device = m_aryDevices.getItem(i);
        if (device != NULL && device->getSelectingDevice()) {
            return true;
        }
    }
    return false;
}

void CLogicBaseMediaDevice::getDeviceInfo(EMediaDeviceType type, unsigned int mask)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseMediaDevice, getDeviceInfo(type, mask, 0));
}

// --- answers ---

void CLogicBaseMediaDevice::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        requestDevices();
    }
}

void CLogicBaseMediaDevice::onRspGetDevices(CData_Rsp_getDevices* record)
{
    if (record == NULL || record->getRequestID() != m_uiGetDevicesRequest) {
        return;
    }
    for (unsigned int i = 0; i < record->m_aryDevices.getCount(); ++i) {
        CData_MediaDevice* answered = record->m_aryDevices.getItem(i);
        // Slots missing from the answer keep their state, and types without a slot are skipped.
        // Active flags are not touched here.
        CDataMediaDevice* device = answered != NULL ? getDeviceByType(answered->m_eDeviceType) : NULL;
        if (device == NULL) {
            continue;
        }
        device->setDeviceStatus(answered->m_eDeviceStatus);
        device->setHasAudio(answered->m_bHasAudio);
        device->setHasVideo(answered->m_bHasVideo);
        device->setHasImage(answered->m_bHasImage);
    }
    // Sent once after the loop, so listeners see the whole answer applied.
    dispatchEvent(8, NULL);
}

void CLogicBaseMediaDevice::onRspGetDeviceInfo(CData_Rsp_getDeviceInfo* record)
{
    CDataMediaDevice* device = record != NULL ? getDeviceByType(record->m_eDeviceType) : NULL;
    if (device == NULL) {
        return;
    }
    device->syncDeviceInfo(&record->m_info);
    dispatchEvent(25, device);
}

void CLogicBaseMediaDevice::onSigDeviceInfo(CData_Sig_deviceInfo* record)
{
    onRspGetDeviceInfo(record);
}

void CLogicBaseMediaDevice::onSigDeviceStatus(CData_Sig_deviceStatus* record)
{
    CDataMediaDevice* device = record != NULL ? getDeviceByType(record->m_device.m_eDeviceType) : NULL;
    if (device == NULL) {
        return;
    }
    // The reported status is kept in a local because the reset below overwrites the stored one: a
    // report of 2 leaves the slot at status 5 but still dispatches event 2.
    EMediaDeviceStatus status = record->m_device.m_eDeviceStatus;
    device->setDeviceStatus(status);
    if (status == MEDIA_DEVICE_STATUS_2 || status == MEDIA_DEVICE_STATUS_5) {
        device->resetMediaDevice();
    }
    // The status doubles as the event id, so it must stay within 0 to 5; a value such as 8 would
    // otherwise pass for the device list event. The unsigned cast also rejects negative values.
    if (static_cast<unsigned int>(status) <= 5) {
        dispatchEvent(static_cast<unsigned int>(status), device);
    }
}

void CLogicBaseMediaDevice::onSigDeviceContent(CData_Sig_deviceContent* record)
{
    CDataMediaDevice* device = record != NULL ? getDeviceByType(record->m_device.m_eDeviceType) : NULL;
    if (device == NULL) {
        return;
    }
    device->setHasAudio(record->m_device.m_bHasAudio);
    device->setHasVideo(record->m_device.m_bHasVideo);
    device->setHasImage(record->m_device.m_bHasImage);
    EMediaDeviceStatus status = record->m_device.m_eDeviceStatus;
    // The status only selects the event here and is not stored in the slot. With status 3 event 3
    // follows; with status 0 the content flags change without an event.
    if (status == MEDIA_DEVICE_STATUS_3 || status == MEDIA_DEVICE_STATUS_4) {
        dispatchEvent(static_cast<unsigned int>(status), device);
    }
}

void CLogicBaseMediaDevice::onSigDeviceActive(CData_Sig_deviceActive* record)
{
    if (record == NULL) {
        return;
    }
    EMediaDeviceType type = record->m_device.m_eDeviceType;
    CDataMediaDevice* device = getDeviceByType(type);
    if (device == NULL) {
        return;
    }
    device->setHasAudio(record->m_device.m_bHasAudio);
    device->setHasVideo(record->m_device.m_bHasVideo);
    device->setHasImage(record->m_device.m_bHasImage);
    device->setSelectingDevice(false);
    EMediaType media = record->m_eMediaType;
    for (unsigned int i = 0; i < m_aryDevices.getCount(); ++i) {
        CDataMediaDevice* each = m_aryDevices.getItem(i);
        if (each == NULL) {
            continue;
        }
        // Every slot is visited, not just the one found above, so that activating one device
        // deactivates the others for that media kind. When audio moves from device 1 to device 2,
        // device 1 loses its audio flag and device 2 gains it, while video and image flags stay as
        // they were.
        bool mine = each->getDeviceType() == type;
        if (media == MEDIA_TYPE_AUDIO) {
            each->setAudioActive(mine);
        } else if (media == MEDIA_TYPE_VIDEO) {
            each->setVideoActive(mine);
        } else if (media == MEDIA_TYPE_IMAGE) {
            each->setImageActive(mine);
        }
        if (!mine) {
            continue;
        }
        // The event for the media kind goes out before the general event 20. A media type outside
        // these three changes no active flag and sends only 20.
        if (media == MEDIA_TYPE_AUDIO) {
            dispatchEvent(21, each);
        } else if (media == MEDIA_TYPE_VIDEO) {
            dispatchEvent(22, each);
        } else if (media == MEDIA_TYPE_IMAGE) {
            dispatchEvent(23, each);
        }
        dispatchEvent(20, each);
    }
}

void CLogicBaseMediaDevice::onSigDeviceError(CData_Sig_deviceError* record)
{
    if (record == NULL) {
        return;
    }
    CDataMediaDevice* device = getDeviceByType(record->m_eDeviceType);
    // A type without a slot has its error code stored in the logic, and the event then carries
    // NULL, so listeners must check the payload before using it.
    if (device != NULL) {
        device->m_uiLastErrorCode = record->m_uiErrorCode;
    } else {
        m_uiLastErrorCode = record->m_uiErrorCode;
    }
    dispatchEvent(33, device);
}

} // namespace Tavrel
