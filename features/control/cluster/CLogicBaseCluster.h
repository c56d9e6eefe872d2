// CLogicBaseCluster: the cluster feature's logic: owns the seven managers (the HMI reaches each
// through the logic), starts them after itself, tells the service the HMI is ready and asks
// for its settings whenever it is available, and hands each part of a total-info signal to the
// manager concerned.
#pragma once

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "features/control/cluster/CClusterSettingManager.h"
#include "features/control/cluster/CClusterStateManager.h"
#include "features/control/cluster/CDriveInfoManager.h"
#include "features/control/cluster/CDriverAssistanceManager.h"
#include "features/control/cluster/CGaugesManager.h"
#include "features/control/cluster/CTelltalesManager.h"
#include "features/control/cluster/CWarningsManager.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_Cluster(E, X)                                                             \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 1000, onSigTotalInfo, CData_Sig_Cluster_totalInfo)

namespace Tavrel {

// Events, raised by the managers (no payload but 200's, the answer record):
//   100 state, 101 theme, 102 IVI mode, 200 a cluster setting taken, 300-303 a gauge,
//   400-407 a drive-information item, 600 a telltale, 700 the warnings.
// One total-info signal raises at most one event per changed item, in the order: gauges, drive
// information, telltales, warnings, the setting change, IVI mode, theme, state.
class CLogicBaseCluster : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Cluster)

public:
    CLogicBaseCluster();
    virtual ~CLogicBaseCluster();

    // The base's initialize; when it succeeds: listens on the proxy, sends notifyHMIReady then
    // loadAllSetting when the service is available, then starts the managers in member order.
    virtual bool initialize() override;
    // Stops listening, then each manager in member order (telltales and warnings drop their lists).
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CClusterStateManager m_objStateManager;
    CClusterSettingManager m_objSettingManager;
    CGaugesManager m_objGaugesManager;
    CDriveInfoManager m_objDriveInfoManager;
    CDriverAssistanceManager m_objDriverAssistanceManager;
    CTelltalesManager m_objTelltalesManager;
    CWarningsManager m_objWarningsManager;
};

} // namespace Tavrel
