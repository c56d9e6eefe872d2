// CLogicBaseTBox: the telematics box's logic: whether the unit is connected, enabled, logged in
// and configured, its version, SIM, base station, signal strength and traffic.
#pragma once

#include "features/connect/tbox/CAbstSvcBaseTBox.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_TBox(E, X)                                                                \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 0, onRspGetTBoxConnectStatus, CData_Rsp_getTBoxConnectStatus)                          \
    E(X, 1000, onSigTBoxConnectStatus, CData_Sig_TBoxConnectStatus)                             \
    E(X, 1, onRspGetTBoxVersionInfo, CData_Rsp_getTBoxVersionInfo)                              \
    E(X, 2, onRspGetSIMStatus, CData_Rsp_getSIMStatus)                                          \
    E(X, 1001, onSigBaseStationInfo, CData_Sig_TBoxBaseStationInfo)                             \
    E(X, 1002, onSigTrafficStatus, CData_Sig_TBoxTrafficStatus)                                 \
    E(X, 1003, onSigSignalStrength, CData_Sig_TBoxSignalStrength)                               \
    E(X, 7, onRspGetTrafficSummary, CData_Rsp_getTrafficDataSummary)                            \
    E(X, 1004, onSigTBoxEnableStatus, CData_Sig_TBoxEnableStatus)                               \
    E(X, 1005, onSigTBoxLoginStatus, CData_Sig_TBoxLoginStatus)                                 \
    E(X, 1006, onSigTBoxConfigStatus, CData_Sig_TBoxConfigStatus)

namespace Tavrel {

// Events (no payload): 0 one of the four status flags changed, 1 version info, 2 SIM status,
// 3 base station, 4 traffic status, 5 signal strength changed, 6 traffic summary.
class CLogicBaseTBox : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(TBox)

public:
    CLogicBaseTBox();
    virtual ~CLogicBaseTBox();

    // Listens on the proxy; when the service is available, asks for the connect, enable, login
    // and config status.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // Asks for the traffic summary (answer 7, event 6).
    unsigned int requestTrafficSummary();

    bool isEnabled() const { return m_bEnabled; }
    bool isConnected() const { return m_bConnected; }
    bool isLoggedIn() const { return m_bLoggedIn; }
    bool isConfigured() const { return m_bConfigured; }
    const CData_TBoxVersionInfo& getVersionInfo() const { return m_versionInfo; }
    const CData_TBoxSIMStatus& getSIMStatus() const { return m_simStatus; }
    const CData_TBoxBaseStationInfo& getBaseStationInfo() const { return m_baseStationInfo; }
    int getSignalStrength() const { return m_iSignalStrength; }
    const CData_TBoxTrafficStatus& getTrafficStatus() const { return m_trafficStatus; }
    const CData_TBoxTrafficSummary& getTrafficSummary() const { return m_trafficSummary; }

protected:
    void updateConnectStatus(bool connected);
    void updateFlag(bool& flag, bool value);

    bool m_bEnabled;
    bool m_bConnected;
    bool m_bLoggedIn;
    bool m_bConfigured;
    CData_TBoxVersionInfo m_versionInfo;
    CData_TBoxSIMStatus m_simStatus;
    CData_TBoxBaseStationInfo m_baseStationInfo;
    int m_iSignalStrength;
    CData_TBoxTrafficStatus m_trafficStatus;
    CData_TBoxTrafficSummary m_trafficSummary;
};

} // namespace Tavrel
