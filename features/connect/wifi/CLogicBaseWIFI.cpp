// The WIFI feature's logic.
#include "features/connect/wifi/CLogicBaseWIFI.h"

namespace Tavrel {

// Keeps the head unit's own WIFI device and the networks found by searches, and tells listeners
// when they change. Requests go out through the CAbstSvcBaseWIFI proxy, and the answers come back
// to the handlers below. A signal handler that stores a record does so before it dispatches its
// event, so listeners already read the new state. The service becoming available starts the first
// request for the head unit's device info.
TAVREL_DEFINE_LOGIC_NAME(WIFI)
TAVREL_LOGIC_DEFINE(WIFI)
TAVREL_LOGIC_DEFINE_LISTENING(WIFI)

CLogicBaseWIFI::CLogicBaseWIFI() : CBaseLogic(), m_huDevice(), m_aryOutDevice()
{
    s_pInstance = this;
}

CLogicBaseWIFI::~CLogicBaseWIFI()
{
    s_pInstance = NULL;
}

void CLogicBaseWIFI::loadLogicConfig(CINIParser*) {}
void CLogicBaseWIFI::loadLogicData(CSXMLElement*) {}
void CLogicBaseWIFI::saveLogicData(CSXMLElement*) {}
void CLogicBaseWIFI::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseWIFI::getWIFIHuDeviceInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, getWIFIHuDevcieInfo(0));
}

CDataWIFIOutDevice* CLogicBaseWIFI::getOutDeviceBySSID(const String& ssid) const
{
    for (unsigned int i = 0; i < m_aryOutDevice.getCount(); ++i) {
        if (m_aryOutDevice.getItem(i)->getDeviceInfo().m_strSSID == ssid) {
            return m_aryOutDevice.getItem(i);
        }
    }
    return NULL;
}

CDataWIFIOutDevice* CLogicBaseWIFI::getActiveDevice() const
{
    for (unsigned int i = 0; i < m_aryOutDevice.getCount(); ++i) {
        // The first connected entry in list order wins.
        if (m_aryOutDevice.getItem(i)->getDeviceInfo().m_eConnectStatus == WIFI_CONNECT_CONNECTED) {
            return m_aryOutDevice.getItem(i);
        }
    }
    return NULL;
}

void CLogicBaseWIFI::deleteOutDevcieByIndex(unsigned int index)
{
    m_aryOutDevice.deleteItem(index);
}

void CLogicBaseWIFI::deleteOutDevcie(CDataWIFIOutDevice* device)
{
    if (device != NULL) {
        m_aryOutDevice.deleteItem(device);
    }
}

void CLogicBaseWIFI::deleteAllOutDevcie()
{
    m_aryOutDevice.clear();
}

void CLogicBaseWIFI::startSearchOutDevice()
{
    // Emptied before the request, so results of an earlier search do not mix with the new ones.
    // Until an update signal names the connected network again, getActiveDevice returns NULL.
    deleteAllOutDevcie();
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, startSearchDevice(0));
    dispatchEvent(10, NULL);
}

void CLogicBaseWIFI::stopSearchOutDevice()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseWIFI, stopSearchDevice(0));
    dispatchEvent(11, NULL);
}

void CLogicBaseWIFI::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        getWIFIHuDeviceInfo();
    }
}

void CLogicBaseWIFI::onRspGetWIFIHuDevcieInfo(CData_Rsp_getWIFIHuDevcieInfo* record)
{
    if (record != NULL) {
        m_huDevice.syncDeviceInfo(record->m_info);
    }
}

// Found networks are merged by SSID; those the signal does not name stay.
void CLogicBaseWIFI::onSigUpdateWIFIDevice(CData_Sig_updateWIFIDevice* record)
{
    if (record == NULL) {
        return;
    }
    for (unsigned int i = 0; i < record->m_aryDevice.getCount(); ++i) {
        const CData_WIFIDeviceInfo* info = record->m_aryDevice.getItem(i);
        if (info == NULL) {
            continue;
        }
        // Looked up again for each entry, so a repeated SSID gives one device: A, B, A adds two,
        // and A keeps the info that came last.
        CDataWIFIOutDevice* device = getOutDeviceBySSID(info->m_strSSID);
        if (device == NULL) {
            device = new CDataWIFIOutDevice();
            // The list takes over the device only when addItem succeeds; otherwise it is deleted
            // here. Deleting NULL does nothing, so one branch also covers a failed allocation.
            if (device == NULL || !m_aryOutDevice.addItem(device)) {
                delete device;
                continue;
            }
        }
        // Replaces the whole info, including a status that connect or disConnect has set on the
        // entry.
        device->syncDeviceInfo(*info);
    }
    // Raised once after the merge, even for an empty signal.
    dispatchEvent(2, NULL);
}

void CLogicBaseWIFI::onSigConnectWIFIStatus(CData_Sig_connectWIFIStatus* record)
{
    if (record != NULL) {
        // Changes the head unit's device alone; getActiveDevice reads the statuses of the found
        // networks, which come with the update signal.
        m_huDevice.setDeviceConnectStatus(record->m_eConnectStatus);
        dispatchEvent(1, NULL);
    }
}

void CLogicBaseWIFI::onSigEnableWIFIStatus(CData_Sig_enableWIFIStatus* record)
{
    if (record != NULL) {
        m_huDevice.setDeviceEnableStatus(record->m_eEnableStatus);
        dispatchEvent(0, NULL);
    }
}

void CLogicBaseWIFI::onSigEnableAPStatus(CData_Sig_enableAPStatus* record)
{
    if (record != NULL) {
        m_huDevice.setAPEnableStatus(record->m_eAPEnableStatus);
        dispatchEvent(17, NULL);
    }
}

void CLogicBaseWIFI::onSigPasswordErrorWIFI(CData_Sig_passwordErrorWIFI*)
{
    dispatchEvent(15, NULL);
}

void CLogicBaseWIFI::onSigUpdateWIFIHuDeviceInfo(CData_Sig_updateWIFIHuDeviceInfo* record)
{
    if (record != NULL) {
        m_huDevice.syncDeviceInfo(record->m_info);
        dispatchEvent(18, NULL);
    }
}

} // namespace Tavrel
