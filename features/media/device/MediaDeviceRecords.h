// The media-device feature's records: the argument records its proxy builds and the device list,
// device info, content, activation, status and error records its logic reads.
#pragma once

#include "containers/Array.h"
#include "containers/Compare.h"
#include "containers/Map2.h"
#include "features/framework/FeaturePattern.h"
#include "features/media/common/CDataMediaItem.h"
#include "features/media/common/MediaTypes.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Plain data holders for device calls and signals, whose constructors put enum, number, flag and
// raw pointer fields into a neutral start state. The argument records list their fields in
// TAVREL_INV_FIELDS, and the two that take a media item also clone it, so each owns what its
// destructor deletes. The answers and signals derive from CBaseData; where they describe a device
// or its sizes they hold CData_MediaDevice or CData_MediaDeviceInfo by value or in an owned array.
typedef Map2<String, unsigned long long, tagStringCompare> MapDeviceSize;

class CData_Inv_selectDevice : public Object {
public:
    CData_Inv_selectDevice() : m_eDeviceType(MEDIA_DEVICE_NONE), m_eMediaType(MEDIA_TYPE_NONE) {}
    EMediaDeviceType m_eDeviceType;
    EMediaType m_eMediaType;
    TAVREL_INV_FIELDS(m_eDeviceType, m_eMediaType)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_selectDevice")
};

// Adds no field: its arguments are the inherited device type and media type, so a field added to
// the select record appears here too.
class CData_Inv_disSelectDevice : public CData_Inv_selectDevice {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_disSelectDevice")
};

class CData_Inv_getDeviceInfo : public Object {
public:
    CData_Inv_getDeviceInfo() : m_eDeviceType(MEDIA_DEVICE_NONE), m_uiMask(0) {}
    EMediaDeviceType m_eDeviceType;
    unsigned int m_uiMask;
    TAVREL_INV_FIELDS(m_eDeviceType, m_uiMask)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_getDeviceInfo")
};

class CData_Inv_getFileItemCount : public Object {
public:
    CData_Inv_getFileItemCount() : m_eDeviceType(MEDIA_DEVICE_NONE), m_pItem(NULL) {}
    // Deletes whatever m_pItem holds, so cloneItems() has to replace a borrowed pointer before the
    // record dies; otherwise the caller's item would be freed here. After a failed clone the field
    // is NULL and the delete does nothing.
    virtual ~CData_Inv_getFileItemCount() { delete m_pItem; }
    EMediaDeviceType m_eDeviceType;
    CDataMediaItem* m_pItem; // owned: the clone
    TAVREL_INV_FIELDS(m_eDeviceType, m_pItem)
    bool cloneItems() { return (m_pItem = m_pItem != NULL ? m_pItem->clone() : NULL) != NULL; }
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_getFileItemCount")
};

class CData_Inv_getFileItems : public Object {
public:
    CData_Inv_getFileItems() : m_eDeviceType(MEDIA_DEVICE_NONE), m_pItem(NULL), m_uiStart(0), m_uiCount(0) {}
    // Same ownership switch as in the count record. cloneItems() does not free the pointer it
    // overwrites, so call it once per record: a second call would drop the first clone without
    // deleting it.
    virtual ~CData_Inv_getFileItems() { delete m_pItem; }
    EMediaDeviceType m_eDeviceType;
    CDataMediaItem* m_pItem; // owned: the clone
    unsigned int m_uiStart;
    unsigned int m_uiCount;
    TAVREL_INV_FIELDS(m_eDeviceType, m_pItem, m_uiStart, m_uiCount)
    bool cloneItems() { return (m_pItem = m_pItem != NULL ? m_pItem->clone() : NULL) != NULL; }
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_getFileItems")
};

// One device as the service reports it.
class CData_MediaDevice : public Object {
public:
    CData_MediaDevice()
        : m_eDeviceType(MEDIA_DEVICE_NONE), m_eDeviceStatus(MEDIA_DEVICE_STATUS_0), m_bHasAudio(false), m_bHasVideo(false),
          m_bHasImage(false)
    {
    }
    EMediaDeviceType m_eDeviceType;
    EMediaDeviceStatus m_eDeviceStatus;
    bool m_bHasAudio;
    bool m_bHasVideo;
    bool m_bHasImage;
    TAVREL_DECLARE_ALLOCATOR("CData_MediaDevice")
};

// Bit i of the mask: size i valid (audio, video, image, navi, other, system, free, total).
class CData_MediaDeviceInfo : public Object {
public:
    // Limits the array and the meaningful mask bits to 0 to 7. A mask of 0xC0, for example, marks
    // just the free (bit 6) and total (bit 7) sizes as valid.
    static constexpr unsigned int SIZE_COUNT = 8;
    CData_MediaDeviceInfo() : m_uiMask(0), m_mapSize(), m_strText()
    {
        // The array would otherwise start with undefined values. A 0 here does not mean that the
        // size is known to be zero; the mask bit decides that.
        for (unsigned int i = 0; i < SIZE_COUNT; ++i) {
            m_aullSize[i] = 0;
        }
    }
    unsigned int m_uiMask;
    unsigned long long m_aullSize[SIZE_COUNT];
    MapDeviceSize m_mapSize;
    String m_strText;
    TAVREL_DECLARE_ALLOCATOR("CData_MediaDeviceInfo")
};

class CData_Rsp_getDevices : public CBaseData {
public:
    Array<CData_MediaDevice> m_aryDevices; // owned
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getDevices")
};

class CData_Rsp_getDeviceInfo : public CBaseData {
public:
    CData_Rsp_getDeviceInfo() : m_eDeviceType(MEDIA_DEVICE_NONE), m_info() {}
    EMediaDeviceType m_eDeviceType;
    CData_MediaDeviceInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getDeviceInfo")
};

// Signal 1003: laid out as the device-info response.
class CData_Sig_deviceInfo : public CData_Rsp_getDeviceInfo {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deviceInfo")
};

// Signals 1000 (status) and 1001 (content): one device.
class CData_Sig_deviceStatus : public CBaseData {
public:
    CData_MediaDevice m_device;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deviceStatus")
};
// Same layout as the status signal, but neither type derives from the other, so a handler has to
// pick the cast by signal id.
class CData_Sig_deviceContent : public CBaseData {
public:
    CData_MediaDevice m_device;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deviceContent")
};

// Signal 1002: the device became the active source of a media kind.
class CData_Sig_deviceActive : public CBaseData {
public:
    CData_Sig_deviceActive() : m_eMediaType(MEDIA_TYPE_NONE), m_device() {}
    // Needed next to the device because one device can have its audio, video and image flags set
    // at once, so the device alone does not tell which kind it became the source of.
    EMediaType m_eMediaType;
    CData_MediaDevice m_device;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deviceActive")
};

// Signal 1004.
class CData_Sig_deviceError : public CBaseData {
public:
    CData_Sig_deviceError() : m_eDeviceType(MEDIA_DEVICE_NONE), m_uiErrorCode(0) {}
    EMediaDeviceType m_eDeviceType;
    unsigned int m_uiErrorCode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_deviceError")
};

} // namespace Tavrel
