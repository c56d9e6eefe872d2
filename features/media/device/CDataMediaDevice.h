// CDataMediaDevice: one of the media-device logic's twelve device slots: status, content,
// active flags per media kind, the selecting flag and the sizes.
#pragma once

#include "features/media/common/MediaTypes.h"
#include "features/media/device/MediaDeviceRecords.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CDataMediaDevice : public Object {
public:
    CDataMediaDevice();
    virtual ~CDataMediaDevice() {}

    // Any of the three active flags.
    bool isActiveDevice() const { return m_bAudioActive || m_bVideoActive || m_bImageActive; }
    // Status 5, content, active and selecting flags false, error 0; type, sizes and mask stay.
    void resetMediaDevice();
    // The mask, then each size whose bit is set, then every named size to setProperty.
    void syncDeviceInfo(CData_MediaDeviceInfo* info);
    // Accepts a named size; stores nothing.
    void setProperty(const String& name, unsigned long long value);

#define TAVREL_DEVICE_FIELD(Type, Name, member)                \
    Type get##Name() const { return member; }                  \
    void set##Name(Type value) { member = value; }
    TAVREL_DEVICE_FIELD(EMediaDeviceType, DeviceType, m_eDeviceType)
    TAVREL_DEVICE_FIELD(EMediaDeviceStatus, DeviceStatus, m_eDeviceStatus)
    TAVREL_DEVICE_FIELD(bool, HasAudio, m_bHasAudio)
    TAVREL_DEVICE_FIELD(bool, HasVideo, m_bHasVideo)
    TAVREL_DEVICE_FIELD(bool, HasImage, m_bHasImage)
    TAVREL_DEVICE_FIELD(bool, AudioActive, m_bAudioActive)
    TAVREL_DEVICE_FIELD(bool, VideoActive, m_bVideoActive)
    TAVREL_DEVICE_FIELD(bool, ImageActive, m_bImageActive)
    TAVREL_DEVICE_FIELD(bool, SelectingDevice, m_bSelectingDevice)
    TAVREL_DEVICE_FIELD(unsigned long long, AudioSize, m_aullSize[0])
    TAVREL_DEVICE_FIELD(unsigned long long, VideoSize, m_aullSize[1])
    TAVREL_DEVICE_FIELD(unsigned long long, ImageSize, m_aullSize[2])
    TAVREL_DEVICE_FIELD(unsigned long long, NaviSize, m_aullSize[3])
    TAVREL_DEVICE_FIELD(unsigned long long, OtherSize, m_aullSize[4])
    TAVREL_DEVICE_FIELD(unsigned long long, SystemSize, m_aullSize[5])
    TAVREL_DEVICE_FIELD(unsigned long long, FreeSize, m_aullSize[6])
    TAVREL_DEVICE_FIELD(unsigned long long, TotalSize, m_aullSize[7])
#undef TAVREL_DEVICE_FIELD
    unsigned int getDeviceInfo() const { return m_uiDeviceInfo; }

    TAVREL_DECLARE_ALLOCATOR("CDataMediaDevice")

protected:
    friend class CLogicBaseMediaDevice;

    EMediaDeviceType m_eDeviceType;
    EMediaDeviceStatus m_eDeviceStatus;
    bool m_bHasAudio;
    bool m_bHasVideo;
    bool m_bHasImage;
    bool m_bAudioActive;
    bool m_bVideoActive;
    bool m_bImageActive;
    bool m_bSelectingDevice;
    unsigned long long m_aullSize[CData_MediaDeviceInfo::SIZE_COUNT]; // audio ... total
    unsigned int m_uiDeviceInfo; // bit i: size i valid
    unsigned int m_uiLastErrorCode;
};

} // namespace Tavrel
