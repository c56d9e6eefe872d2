// The CarPlay feature's records: devices, audio sources, connect status, the argument records
// and the answers the logic reads. The numbers and texts are the CarPlay service's.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Holds the data that crosses between the CarPlay service and its logic. Inv records carry the
// arguments of calls that take several, while Rsp and Sig records derive from CBaseData and bring
// answers and signals back. Plain records such as the device and the audio source are nested
// inside those, and the logic keeps its own instances of them. Constructors set numbers, flags and
// enums to zero values, so a fresh record reads as not connected and not streaming.
enum ECarplayTouchType : int { CARPLAY_TOUCH_NONE = 0 };
// 1 to 6 name the six audio sources.
enum ECarplayAudioSourceType : int { CARPLAY_AUDIO_SOURCE_NONE = 0, CARPLAY_AUDIO_SOURCE_COUNT = 6 };
// Only zero is named, but the fixed int type lets the enum hold any status number the service
// sends.
enum ECarplayAppStatus : int { CARPLAY_APP_STATUS_NONE = 0 };

class CData_CarPlay_deviceInfo : public Object {
public:
    CData_CarPlay_deviceInfo() : m_iConnectStatus(0) {}
    // The logic copies each device of an answer with this. A new member must survive a memberwise
    // copy; an owning raw pointer would end up shared by both records.
    CData_CarPlay_deviceInfo(const CData_CarPlay_deviceInfo& other) = default;
    // Defined in the library: devices of an answer outlive the plug-in that built them.
    virtual ~CData_CarPlay_deviceInfo();
    String m_strText1;
    String m_strText2;
    int m_iConnectStatus; // 2 connected
    TAVREL_DECLARE_ALLOCATOR("CData_CarPlay_deviceInfo")
};

// Serves both as the payload of signal 1003 and as the logic's lasting record for one source.
class CData_CarPlay_audioSource : public Object {
public:
    CData_CarPlay_audioSource() : m_eSourceType(CARPLAY_AUDIO_SOURCE_NONE), m_iStreamStatus(0) {}
    explicit CData_CarPlay_audioSource(ECarplayAudioSourceType type) : m_eSourceType(type), m_iStreamStatus(0) {}
    virtual ~CData_CarPlay_audioSource() {}
    ECarplayAudioSourceType m_eSourceType;
    int m_iStreamStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_CarPlay_audioSource")
};

// Held by value in the signal and in the logic. The logic asks for the device list when m_iValue2
// is 2 and drops the application statuses when m_iValue1 is not 2.
class CData_CarPlay_connectStatus : public Object {
public:
    CData_CarPlay_connectStatus() : m_iValue1(0), m_iValue2(0), m_iValue3(0) {}
    virtual ~CData_CarPlay_connectStatus() {}
    int m_iValue1;
    int m_iValue2;
    int m_iValue3;
};

class CData_Inv_CarPlay_doHardKey : public Object {
public:
    CData_Inv_CarPlay_doHardKey() : m_uiKey(0), m_iAction(0) {}
    virtual ~CData_Inv_CarPlay_doHardKey() {}
    unsigned int m_uiKey;
    int m_iAction;
    // The order matches doHardKey's arguments, key then action; change both together.
    TAVREL_INV_FIELDS(m_uiKey, m_iAction)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_CarPlay_doHardKey")
};

class CData_Inv_CarPlay_doTouch : public Object {
public:
    CData_Inv_CarPlay_doTouch() : m_uiValue(0), m_eType(CARPLAY_TOUCH_NONE), m_iX(0), m_iY(0) {}
    virtual ~CData_Inv_CarPlay_doTouch() {}
    unsigned int m_uiValue;
    ECarplayTouchType m_eType;
    int m_iX;
    int m_iY;
    // Same order as doTouch's arguments: value, type, x, y.
    TAVREL_INV_FIELDS(m_uiValue, m_eType, m_iX, m_iY)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_CarPlay_doTouch")
};

// Responses 1 and 9, signals 1000 and 1005.
class CData_Rsp_CarPlay_flag : public CBaseData {
public:
    CData_Rsp_CarPlay_flag() : m_bValue(false) {}
    bool m_bValue;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarPlay_flag")
};

class CData_Rsp_getCarplayDeviceList : public CBaseData {
public:
    Array<CData_CarPlay_deviceInfo> m_aryDevice;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getCarplayDeviceList")
};

class CData_Rsp_CarPlay_deleteDevice : public CBaseData {
public:
    CData_Rsp_CarPlay_deleteDevice() : m_iResult(0) {}
    // The logic reads the device list again only on 1; the initial 0 does nothing.
    int m_iResult;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarPlay_deleteDevice")
};

class CData_Sig_CarPlay_connectStatus : public CBaseData {
public:
    CData_CarPlay_connectStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_CarPlay_connectStatus")
};

class CData_Sig_CarPlay_videoStreamStatus : public CBaseData {
public:
    CData_Sig_CarPlay_videoStreamStatus() : m_iStatus(0) {}
    int m_iStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_CarPlay_videoStreamStatus")
};

class CData_Sig_CarPlay_audioStreamStatus : public CBaseData {
public:
    CData_CarPlay_audioSource m_source;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_CarPlay_audioStreamStatus")
};

// Reports one application at a time; m_strApp is the key under which the logic files the status.
class CData_Sig_CarPlay_appStatus : public CBaseData {
public:
    CData_Sig_CarPlay_appStatus() : m_eStatus(CARPLAY_APP_STATUS_NONE) {}
    String m_strApp;
    ECarplayAppStatus m_eStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_CarPlay_appStatus")
};

} // namespace Tavrel
