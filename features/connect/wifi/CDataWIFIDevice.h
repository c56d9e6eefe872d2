// The WIFI devices: CDataWIFIDevice holds one device info; CDataWIFIHuDevice is the head unit's
// own device, CDataWIFIOutDevice a network found by a search. Their operations change the
// statuses when they send, and the service's signals correct them.
#pragma once

#include "features/connect/wifi/CAbstSvcBaseWIFI.h"

namespace Tavrel {

class CDataWIFIDevice : public Object {
public:
    // Empty texts, client limit 5, access-point enable status 1, every other number 0.
    CDataWIFIDevice();
    virtual ~CDataWIFIDevice();

    void setSSID(const String& ssid) { m_info.m_strSSID = ssid; }
    void setIP(const String& ip) { m_info.m_strIP = ip; }
    void setPassword(const String& password) { m_info.m_strPassword = password; }
    void setFreqBand(EWIFIFreqBand band) { m_info.m_eFreqBand = band; }
    void setAPConnectedNumberLimit(unsigned int limit) { m_info.m_uiAPConnectedNumberLimit = limit; }
    void setEncryptType(EWIFIEncryptType type) { m_info.m_eEncryptType = type; }
    // Copies every field of the info.
    void syncDeviceInfo(const CData_WIFIDeviceInfo& info) { m_info = info; }
    const CData_WIFIDeviceInfo& getDeviceInfo() const { return m_info; }

protected:
    CData_WIFIDeviceInfo m_info;
};

class CDataWIFIHuDevice : public CDataWIFIDevice {
public:
    CDataWIFIHuDevice() {}
    virtual ~CDataWIFIHuDevice() {}

    // Sent unless opening or open (enable status 2 or 3), then opening; mode 1 either way.
    void open();
    // Sent only above enable status 1, then enable status 0.
    void close();
    bool isOpen() const { return m_info.m_eEnableStatus == WIFI_ENABLE_OPEN; }
    // Mode 2.
    void enableSelfAsAccessPoint();
    void disableSelfAsAccessPoint();
    // Sends its own info to the service.
    void saveDeviceInfo();
    void setDeviceConnectStatus(EWIFIConnectStatus status) { m_info.m_eConnectStatus = status; }
    void setDeviceEnableStatus(EWIFIEnableStatus status) { m_info.m_eEnableStatus = status; }
    void setAPEnableStatus(EWIFIAPEnableStatus status) { m_info.m_eAPEnableStatus = status; }
};

class CDataWIFIOutDevice : public CDataWIFIDevice {
public:
    CDataWIFIOutDevice() {}
    virtual ~CDataWIFIOutDevice() {}

    // Sent unless connecting or connected (2 or 4), then connecting.
    void connect();
    // Sent only while connected, then 0.
    void disConnect();
    void forget();

    TAVREL_DECLARE_ALLOCATOR("CDataWIFIOutDevice")
};

} // namespace Tavrel
