// The WIFI devices.
#include "features/connect/wifi/CDataWIFIDevice.h"

namespace Tavrel {

// Turns operations on a WIFI device into service requests and records the expected status at once,
// so that repeated calls are not sent again while one is pending. The guards read that stored
// status, which later signals replace through the setters or syncDeviceInfo.
CDataWIFIDevice::CDataWIFIDevice() : Object(), m_info()
{
    m_info.m_uiAPConnectedNumberLimit = 5;
    m_info.m_eAPEnableStatus = WIFI_AP_ENABLE_OFF;
}

CDataWIFIDevice::~CDataWIFIDevice() {}

void CDataWIFIHuDevice::open()
{
    if (m_info.m_eEnableStatus != WIFI_ENABLE_OPENING && m_info.m_eEnableStatus != WIFI_ENABLE_OPEN) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, openWIFIHuDevcie(0));
        m_info.m_eEnableStatus = WIFI_ENABLE_OPENING;
    }
    // Set outside the check, so that a device already open also leaves mode 2, which
    // enableSelfAsAccessPoint sets.
    m_info.m_iMode = 1;
}

void CDataWIFIHuDevice::close()
{
    // Relies on the numeric order of the statuses: opening (2) can be closed as well as open (3).
    if (m_info.m_eEnableStatus > WIFI_ENABLE_CLOSED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, closeWIFIHuDevcie(0));
        m_info.m_eEnableStatus = WIFI_ENABLE_OFF;
    }
}

void CDataWIFIHuDevice::enableSelfAsAccessPoint()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, enableSelfAsAccessPoint(0));
    m_info.m_iMode = 2;
}

void CDataWIFIHuDevice::disableSelfAsAccessPoint()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, disableSelfAsAccessPoint(0));
}

void CDataWIFIHuDevice::saveDeviceInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, setWIFIHuDevcieInfo(&m_info, 0));
}

void CDataWIFIOutDevice::connect()
{
    if (m_info.m_eConnectStatus == WIFI_CONNECT_CONNECTING || m_info.m_eConnectStatus == WIFI_CONNECT_CONNECTED) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, connect(m_info.m_strSSID, m_info.m_strPassword, 0));
    m_info.m_eConnectStatus = WIFI_CONNECT_CONNECTING;
}

void CDataWIFIOutDevice::disConnect()
{
    // A network still connecting is left alone.
    if (m_info.m_eConnectStatus == WIFI_CONNECT_CONNECTED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, disConnect(m_info.m_strSSID, 0));
        m_info.m_eConnectStatus = WIFI_CONNECT_NONE;
    }
}

void CDataWIFIOutDevice::forget()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, forget(m_info.m_strSSID, 0));
}

} // namespace Tavrel
