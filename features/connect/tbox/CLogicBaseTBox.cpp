// The telematics box's logic.
#include "features/connect/tbox/CLogicBaseTBox.h"

namespace Tavrel {

// Keeps the last known state of the telematics unit in members and tells listeners, with events
// that carry no payload, to read it again through the getters. Answers and signals come from the
// proxy, the event table routes each to its handler, and the handler writes the member before it
// dispatches, so a listener finds the new value. The connect status also drives further requests.
// initialize has to register on the proxy before it asks for anything, or the answers would have
// no receiver.
TAVREL_DEFINE_LOGIC_NAME(TBox)
TAVREL_LOGIC_DEFINE(TBox)

CLogicBaseTBox::CLogicBaseTBox()
    : CBaseLogic(), m_bEnabled(false), m_bConnected(false), m_bLoggedIn(false), m_bConfigured(false),
      m_versionInfo(), m_simStatus(), m_baseStationInfo(), m_iSignalStrength(0), m_trafficStatus(),
      m_trafficSummary()
{
    s_pInstance = this;
}

CLogicBaseTBox::~CLogicBaseTBox()
{
    // The constructor and the destructor both write the shared pointer without looking at it, so
    // the code counts on one logic object at a time.
    s_pInstance = NULL;
}

bool CLogicBaseTBox::initialize()
{
    if (!Pattern::startListening(this, CAbstSvcBaseTBox::getInstance())) {
        return false;
    }
    // An absent service is no failure: nothing is asked and the result is still true.
    // onSigServiceAvailable asks for the connect status once the service reports itself.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, isAvailable())) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxConnectStatus(0));
        // The enable, login and config values come in as signals 1004, 1005 and 1006; the event
        // table has no entry for the ids 4, 5 and 6.
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxEnableStatus(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxLoginStatus(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxConfigStatus(0));
    }
    return true;
}

void CLogicBaseTBox::unInitialize()
{
    Pattern::stopListening(this, CAbstSvcBaseTBox::getInstance());
}

void CLogicBaseTBox::loadLogicConfig(CINIParser*) {}
void CLogicBaseTBox::loadLogicData(CSXMLElement*) {}
void CLogicBaseTBox::saveLogicData(CSXMLElement*) {}
void CLogicBaseTBox::outputLogicLogData(CSXMLElement*) {}

unsigned int CLogicBaseTBox::requestTrafficSummary()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTrafficDataSummary(0));
}

void CLogicBaseTBox::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxConnectStatus(0));
    }
}

// A connected unit is asked for its SIM and version every time, also when nothing changed.
void CLogicBaseTBox::updateConnectStatus(bool connected)
{
    // Going from false to true raises event 0 and sends both requests; a second true raises
    // nothing but sends them again; going back to false raises event 0 and sends none.
    if (connected != m_bConnected) {
        m_bConnected = connected;
        dispatchEvent(0, NULL);
    }
    if (m_bConnected) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getSIMStatus(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBox, getTBoxVersionInfo(0));
    }
}

// flag refers to one of the members, so compare, store and event are written once for enabled,
// logged in and configured. The connected flag does not pass here; updateConnectStatus handles it
// together with its requests.
void CLogicBaseTBox::updateFlag(bool& flag, bool value)
{
    if (flag != value) {
        flag = value;
        dispatchEvent(0, NULL);
    }
}

void CLogicBaseTBox::onRspGetTBoxConnectStatus(CData_Rsp_getTBoxConnectStatus* record)
{
    if (record != NULL) {
        updateConnectStatus(record->m_bConnected);
    }
}

void CLogicBaseTBox::onSigTBoxConnectStatus(CData_Sig_TBoxConnectStatus* record)
{
    if (record != NULL) {
        updateConnectStatus(record->m_bConnected);
    }
}

void CLogicBaseTBox::onRspGetTBoxVersionInfo(CData_Rsp_getTBoxVersionInfo* record)
{
    if (record != NULL) {
        m_versionInfo.m_strMPUVersion = record->m_info.m_strMPUVersion;
        m_versionInfo.m_strMCUVersion = record->m_info.m_strMCUVersion;
        m_versionInfo.m_strHWVersion = record->m_info.m_strHWVersion;
        m_versionInfo.m_strProtocolVersion = record->m_info.m_strProtocolVersion;
        m_versionInfo.m_strSerialNumber = record->m_info.m_strSerialNumber;
        dispatchEvent(1, NULL);
    }
}

void CLogicBaseTBox::onRspGetSIMStatus(CData_Rsp_getSIMStatus* record)
{
    if (record != NULL) {
        m_simStatus.m_uiSIMStatus = record->m_status.m_uiSIMStatus;
        m_simStatus.m_strSIMNumber = record->m_status.m_strSIMNumber;
        dispatchEvent(2, NULL);
    }
}

void CLogicBaseTBox::onSigBaseStationInfo(CData_Sig_TBoxBaseStationInfo* record)
{
    if (record != NULL) {
        // The parts are copied one by one into the same member object, so a reference from
        // getBaseStationInfo stays valid and shows the new values.
        const CData_TBoxBaseStationInfo& in = record->m_info;
        m_baseStationInfo.m_iValue1 = in.m_iValue1;
        m_baseStationInfo.m_iValue2 = in.m_iValue2;
        m_baseStationInfo.m_iValue3 = in.m_iValue3;
        m_baseStationInfo.m_strText1 = in.m_strText1;
        m_baseStationInfo.m_strText2 = in.m_strText2;
        m_baseStationInfo.m_iValue4 = in.m_iValue4;
        m_baseStationInfo.m_iValue5 = in.m_iValue5;
        m_baseStationInfo.m_strText3 = in.m_strText3;
        dispatchEvent(3, NULL);
    }
}

void CLogicBaseTBox::onSigTrafficStatus(CData_Sig_TBoxTrafficStatus* record)
{
    if (record != NULL) {
        m_trafficStatus.m_iValue1 = record->m_status.m_iValue1;
        m_trafficStatus.m_iValue2 = record->m_status.m_iValue2;
        dispatchEvent(4, NULL);
    }
}

void CLogicBaseTBox::onSigSignalStrength(CData_Sig_TBoxSignalStrength* record)
{
    // The member starts at 0, so a first report of 0 raises nothing; the reports 0, 3, 3, 2 raise
    // event 5 twice.
    if (record != NULL && record->m_iStrength != m_iSignalStrength) {
        m_iSignalStrength = record->m_iStrength;
        dispatchEvent(5, NULL);
    }
}

void CLogicBaseTBox::onRspGetTrafficSummary(CData_Rsp_getTrafficDataSummary* record)
{
    if (record != NULL) {
        m_trafficSummary.m_uiCounter1 = record->m_summary.m_uiCounter1;
        m_trafficSummary.m_uiCounter2 = record->m_summary.m_uiCounter2;
        dispatchEvent(6, NULL);
    }
}

void CLogicBaseTBox::onSigTBoxEnableStatus(CData_Sig_TBoxEnableStatus* record)
{
    if (record != NULL) {
        updateFlag(m_bEnabled, record->m_bEnabled);
    }
}

void CLogicBaseTBox::onSigTBoxLoginStatus(CData_Sig_TBoxLoginStatus* record)
{
    if (record != NULL) {
        updateFlag(m_bLoggedIn, record->m_bLoggedIn);
    }
}

void CLogicBaseTBox::onSigTBoxConfigStatus(CData_Sig_TBoxConfigStatus* record)
{
    if (record != NULL) {
        updateFlag(m_bConfigured, record->m_bConfigured);
    }
}

} // namespace Tavrel
