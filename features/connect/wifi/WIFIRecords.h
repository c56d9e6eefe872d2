// The WIFI feature's records: the device info that travels both ways, the connect arguments and
// the answers the logic reads.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The service's numbers; the logic acts on enable status 2 (opening) and 3 (open) and connect
// status 2 (connecting) and 4 (connected).
enum EWIFIFreqBand : int { WIFI_FREQ_BAND_NONE = 0 };
enum EWIFIEncryptType : int { WIFI_ENCRYPT_NONE = 0 };
enum EWIFIConnectStatus : int { WIFI_CONNECT_NONE = 0, WIFI_CONNECT_CONNECTING = 2, WIFI_CONNECT_CONNECTED = 4 };
enum EWIFIEnableStatus : int { WIFI_ENABLE_OFF = 0, WIFI_ENABLE_CLOSED = 1, WIFI_ENABLE_OPENING = 2, WIFI_ENABLE_OPEN = 3 };
enum EWIFIAPEnableStatus : int { WIFI_AP_ENABLE_OFF = 1 };

// One WIFI device, the head unit's own or a network found. The password is a secret: nothing
// logs this record.
class CData_WIFIDeviceInfo : public Object {
public:
    CData_WIFIDeviceInfo()
        : m_iValue(0), m_eFreqBand(WIFI_FREQ_BAND_NONE), m_uiAPConnectedNumberLimit(0),
          m_eEnableStatus(WIFI_ENABLE_OFF), m_eConnectStatus(WIFI_CONNECT_NONE), m_iMode(0),
          m_eAPEnableStatus(static_cast<EWIFIAPEnableStatus>(0)), m_eEncryptType(WIFI_ENCRYPT_NONE)
    {
    }
    CData_WIFIDeviceInfo(const CData_WIFIDeviceInfo& other) = default;
    CData_WIFIDeviceInfo& operator=(const CData_WIFIDeviceInfo& other) = default;
    // Defined in the library: elements of a device list outlive the plug-in that built them.
    virtual ~CData_WIFIDeviceInfo();

    String m_strSSID;
    String m_strText2;
    String m_strIP;
    String m_strText4;
    int m_iValue;
    String m_strPassword;
    EWIFIFreqBand m_eFreqBand;
    unsigned int m_uiAPConnectedNumberLimit;
    EWIFIEnableStatus m_eEnableStatus;
    EWIFIConnectStatus m_eConnectStatus;
    int m_iMode; // 1 asked to open, 2 asked to act as an access point
    EWIFIAPEnableStatus m_eAPEnableStatus;
    EWIFIEncryptType m_eEncryptType;

    TAVREL_DECLARE_ALLOCATOR("CData_WIFIDeviceInfo")
};

// The SSID and password of connect.
class CData_Inv_connect : public Object {
public:
    CData_Inv_connect() {}
    virtual ~CData_Inv_connect() {}
    String m_strSSID;
    String m_strPassword;
    TAVREL_INV_FIELDS(m_strSSID, m_strPassword)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_connect")
};

class CData_Rsp_getWIFIHuDevcieInfo : public CBaseData {
public:
    CData_WIFIDeviceInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getWIFIHuDevcieInfo")
};

class CData_Sig_updateWIFIDevice : public CBaseData {
public:
    Array<CData_WIFIDeviceInfo> m_aryDevice;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_updateWIFIDevice")
};

class CData_Sig_connectWIFIStatus : public CBaseData {
public:
    CData_Sig_connectWIFIStatus() : m_iValue(0), m_eConnectStatus(WIFI_CONNECT_NONE) {}
    int m_iValue;
    EWIFIConnectStatus m_eConnectStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_connectWIFIStatus")
};

class CData_Sig_enableWIFIStatus : public CBaseData {
public:
    CData_Sig_enableWIFIStatus() : m_eEnableStatus(WIFI_ENABLE_OFF) {}
    EWIFIEnableStatus m_eEnableStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_enableWIFIStatus")
};

class CData_Sig_enableAPStatus : public CBaseData {
public:
    CData_Sig_enableAPStatus() : m_eAPEnableStatus(static_cast<EWIFIAPEnableStatus>(0)) {}
    EWIFIAPEnableStatus m_eAPEnableStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_enableAPStatus")
};

class CData_Sig_passwordErrorWIFI : public CBaseData {
public:
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_passwordErrorWIFI")
};

class CData_Sig_updateWIFIHuDeviceInfo : public CBaseData {
public:
    CData_WIFIDeviceInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_updateWIFIHuDeviceInfo")
};

} // namespace Tavrel
