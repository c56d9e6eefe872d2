// One device slot of the media-device logic.
#include "features/media/device/CDataMediaDevice.h"

namespace Tavrel {

// Holds the state of one device slot, which the media-device logic fills from service records. The
// logic sets the type right after construction and finds the slot by it later, so a reset must
// leave the type alone. Size reports are merged into the stored sizes by a bit mask.
CDataMediaDevice::CDataMediaDevice()
    : Object(), m_eDeviceType(MEDIA_DEVICE_NONE), m_eDeviceStatus(MEDIA_DEVICE_STATUS_5), m_bHasAudio(false),
      m_bHasVideo(false), m_bHasImage(false), m_bAudioActive(false), m_bVideoActive(false), m_bImageActive(false),
      m_bSelectingDevice(false), m_uiDeviceInfo(0), m_uiLastErrorCode(0)
{
    for (unsigned int i = 0; i < CData_MediaDeviceInfo::SIZE_COUNT; ++i) {
        m_aullSize[i] = 0;
    }
}

void CDataMediaDevice::resetMediaDevice()
{
    m_eDeviceStatus = MEDIA_DEVICE_STATUS_5;
    m_bHasAudio = m_bHasVideo = m_bHasImage = false;
    m_bAudioActive = m_bVideoActive = m_bImageActive = false;
    m_bSelectingDevice = false;
    m_uiLastErrorCode = 0;
}

void CDataMediaDevice::syncDeviceInfo(CData_MediaDeviceInfo* info)
{
    if (info == NULL) {
        return;
    }
    // The mask is replaced while sizes with a clear bit keep their earlier values: mask 0x81
    // writes sizes 0 and 7, and getDeviceInfo then reports just those two as valid.
    m_uiDeviceInfo = info->m_uiMask;
    for (unsigned int i = 0; i < CData_MediaDeviceInfo::SIZE_COUNT; ++i) {
        if ((info->m_uiMask & (1u << i)) != 0) {
            m_aullSize[i] = info->m_aullSize[i];
        }
    }
    info->m_mapSize.resetIterator();
    while (info->m_mapSize.hasNext()) {
        MapDeviceSize::tagPair pair = info->m_mapSize.next();
        if (pair.pKey != NULL && pair.pValue != NULL) {
            setProperty(*pair.pKey, *pair.pValue);
        }
    }
}

void CDataMediaDevice::setProperty(const String&, unsigned long long) {}

} // namespace Tavrel
