// The CarPlay feature's logic.
#include "features/connect/carplay/CLogicBaseCarPlay.h"

namespace Tavrel {

// Mirrors the CarPlay service's state and tells listeners when it moves. Commands go out through
// the proxy and leave the members alone; a member changes when an answer or a signal reaches its
// handler, which stores the value before dispatching, so a listener that reads the getters sees
// the new state. The cycle starts in onSigServiceAvailable, which asks for the devices, the enable
// state and night mode. The device list is replaced as a whole, and some connect signals and a
// successful delete ask for it again.
TAVREL_DEFINE_LOGIC_NAME(CarPlay)
TAVREL_LOGIC_DEFINE(CarPlay)
TAVREL_LOGIC_DEFINE_LISTENING(CarPlay)

CLogicBaseCarPlay::CLogicBaseCarPlay()
    : CBaseLogic(), m_bEnable(false), m_connectStatus(), m_iVideoStreamStatus(0), m_aryAudioSource(), m_aryDevice(),
      m_bNightMode(false), m_mapAppStatus()
{
    // Appending in type order lets the other methods find a source at type minus 1: type 1 sits at
    // index 0, type 6 at index 5.
    for (int type = 1; type <= CARPLAY_AUDIO_SOURCE_COUNT; ++type) {
        CData_CarPlay_audioSource* source = new CData_CarPlay_audioSource(static_cast<ECarplayAudioSourceType>(type));
        // A record the array did not take still belongs to this loop and is freed here.
        if (source != NULL && !m_aryAudioSource.addItem(source)) {
            delete source;
        }
    }
    s_pInstance = this;
}

CLogicBaseCarPlay::~CLogicBaseCarPlay()
{
    s_pInstance = NULL;
}

// Nothing is stored between runs; the state is rebuilt from the service's answers.
void CLogicBaseCarPlay::loadLogicConfig(CINIParser*) {}
void CLogicBaseCarPlay::loadLogicData(CSXMLElement*) {}
void CLogicBaseCarPlay::saveLogicData(CSXMLElement*) {}
void CLogicBaseCarPlay::outputLogicLogData(CSXMLElement*) {}

// m_bEnable stays as it is here and follows with response 1 or signal 1000.
void CLogicBaseCarPlay::setEnable(bool enable) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, setEnable(enable, 0)); }
void CLogicBaseCarPlay::connectDevice(const String& device) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, connectDevice(device, 0)); }
void CLogicBaseCarPlay::disconnectDevice(const String& device)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, disconnectDevice(device, 0));
}
void CLogicBaseCarPlay::deleteDevice(const String& device) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, deleteDevice(device, 0)); }
void CLogicBaseCarPlay::setNightMode(bool night) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, setNightMode(night, 0)); }
void CLogicBaseCarPlay::requestDisplayProjection(const String& reason)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, requestDisplayProjection(reason, 0));
}
void CLogicBaseCarPlay::requestDisplayNative(unsigned int reason)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, requestDisplayNative(reason, 0));
}
void CLogicBaseCarPlay::sendHardKey(unsigned int key, int action) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, doHardKey(key, action, 0)); }
void CLogicBaseCarPlay::sendTouch(unsigned int value, ECarplayTouchType type, int x, int y)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, doTouch(value, type, x, y, 0));
}

// The result points at the list's own record, not a copy. Do not keep it across a device list
// answer, which clears the list.
CData_CarPlay_deviceInfo* CLogicBaseCarPlay::getConnectedDevice() const
{
    for (unsigned int i = 0; i < m_aryDevice.getCount(); ++i) {
        if (m_aryDevice.getItem(i)->m_iConnectStatus == 2) {
            return m_aryDevice.getItem(i);
        }
    }
    return NULL;
}

int CLogicBaseCarPlay::getAudioStreamStatus(ECarplayAudioSourceType source) const
{
    // The check must come before the subtraction: source 0 would wrap to a huge unsigned index.
    // Source 3 reads index 2.
    if (source < 1 || source > CARPLAY_AUDIO_SOURCE_COUNT) {
        return 0;
    }
    const CData_CarPlay_audioSource* record = m_aryAudioSource.getItem(static_cast<unsigned int>(source) - 1);
    return record != NULL ? record->m_iStreamStatus : 0;
}

ECarplayAppStatus CLogicBaseCarPlay::getAppStatus(const String& app) const
{
    return m_mapAppStatus.getValueByKey(app);
}

void CLogicBaseCarPlay::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record == NULL || !record->m_bAvailable) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, getCarplayDeviceList(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, getEnable(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, getNightMode(0));
}

// Sends event 0 even when the value is unchanged, unlike onSigEnableStatus: an answer of false on
// a fresh object still reaches the listeners.
void CLogicBaseCarPlay::onRspGetEnable(CData_Rsp_CarPlay_flag* record)
{
    if (record != NULL) {
        m_bEnable = record->m_bValue;
        dispatchEvent(0, NULL);
    }
}

void CLogicBaseCarPlay::onSigEnableStatus(CData_Rsp_CarPlay_flag* record)
{
    if (record != NULL && record->m_bValue != m_bEnable) {
        m_bEnable = record->m_bValue;
        dispatchEvent(0, NULL);
    }
}

// Takes copies, so the list does not depend on the answer's records. NULL entries are skipped, and
// an empty answer empties the list and still sends event 1.
void CLogicBaseCarPlay::onRspGetCarplayDeviceList(CData_Rsp_getCarplayDeviceList* record)
{
    if (record == NULL) {
        return;
    }
    m_aryDevice.clear();
    for (unsigned int i = 0; i < record->m_aryDevice.getCount(); ++i) {
        const CData_CarPlay_deviceInfo* device = record->m_aryDevice.getItem(i);
        CData_CarPlay_deviceInfo* copy = device != NULL ? new CData_CarPlay_deviceInfo(*device) : NULL;
        if (copy != NULL && !m_aryDevice.addItem(copy)) {
            delete copy;
        }
    }
    dispatchEvent(1, NULL);
}

void CLogicBaseCarPlay::onRspDeleteDevice(CData_Rsp_CarPlay_deleteDevice* record)
{
    // The list is not edited here; the device leaves it when the new answer arrives.
    if (record != NULL && record->m_iResult == 1) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, getCarplayDeviceList(0));
    }
}

void CLogicBaseCarPlay::onRspGetNightMode(CData_Rsp_CarPlay_flag* record)
{
    if (record != NULL && record->m_bValue != m_bNightMode) {
        m_bNightMode = record->m_bValue;
        dispatchEvent(2, NULL);
    }
}

void CLogicBaseCarPlay::onSigNightMode(CData_Rsp_CarPlay_flag* record)
{
    onRspGetNightMode(record);
}

void CLogicBaseCarPlay::onSigConnectStatus(CData_Sig_CarPlay_connectStatus* record)
{
    if (record == NULL) {
        return;
    }
    m_connectStatus.m_iValue1 = record->m_status.m_iValue1;
    m_connectStatus.m_iValue2 = record->m_status.m_iValue2;
    m_connectStatus.m_iValue3 = record->m_status.m_iValue3;
    if (m_connectStatus.m_iValue2 == 2) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseCarPlay, getCarplayDeviceList(0));
    }
    // Application statuses last only while m_iValue1 is 2. If it turns 0 with two applications
    // known, the map is emptied and event 13 goes out before event 10; with an empty map only
    // event 10 is sent.
    if (m_connectStatus.m_iValue1 != 2 && m_mapAppStatus.getCount() != 0) {
        m_mapAppStatus.clear();
        dispatchEvent(13, NULL);
    }
    dispatchEvent(10, NULL);
}

void CLogicBaseCarPlay::onSigVideoStreamStatus(CData_Sig_CarPlay_videoStreamStatus* record)
{
    if (record != NULL && record->m_iStatus != m_iVideoStreamStatus) {
        m_iVideoStreamStatus = record->m_iStatus;
        dispatchEvent(11, NULL);
    }
}

void CLogicBaseCarPlay::onSigAudioStreamStatus(CData_Sig_CarPlay_audioStreamStatus* record)
{
    if (record == NULL) {
        return;
    }
    int type = record->m_source.m_eSourceType;
    if (type < 1 || type > CARPLAY_AUDIO_SOURCE_COUNT) {
        return;
    }
    CData_CarPlay_audioSource* source = m_aryAudioSource.getItem(static_cast<unsigned int>(type) - 1);
    if (source == NULL) {
        return;
    }
    source->m_iStreamStatus = record->m_source.m_iStreamStatus;
    // Passes the logic's updated record, not the signal's, and does so even when the status is the
    // same as before.
    dispatchEvent(12, source);
}

void CLogicBaseCarPlay::onSigAppStatus(CData_Sig_CarPlay_appStatus* record)
{
    if (record != NULL) {
        m_mapAppStatus.setValueByKey(record->m_strApp, record->m_eStatus);
        dispatchEvent(13, NULL);
    }
}

} // namespace Tavrel
