// The cluster feature's logic.
#include "features/control/cluster/CLogicBaseCluster.h"

namespace Tavrel {

// Runs the cluster feature: ties its managers to the service proxy, greets the service when it is
// available and spreads a combined record over the managers. initialize registers the managers and
// unInitialize takes them off again. Single signals reach the managers directly as proxy
// listeners, while the combined record passes through here. The managers raise their events on
// this object, found through the instance pointer that the constructor sets and the destructor
// clears.
TAVREL_DEFINE_LOGIC_NAME(Cluster)
TAVREL_LOGIC_DEFINE(Cluster)

CLogicBaseCluster::CLogicBaseCluster()
    : CBaseLogic(), m_objStateManager(), m_objSettingManager(), m_objGaugesManager(), m_objDriveInfoManager(),
      m_objDriverAssistanceManager(), m_objTelltalesManager(), m_objWarningsManager()
{
    s_pInstance = this;
}

CLogicBaseCluster::~CLogicBaseCluster()
{
    // Runs before the member managers are destroyed, so the instance pointer is cleared while they
    // still exist.
    s_pInstance = NULL;
}

bool CLogicBaseCluster::initialize()
{
    if (!Pattern::startListening(this, CAbstSvcBaseCluster::getInstance())) {
        // No manager has been started at this point, so a failed call leaves them unregistered.
        return false;
    }
    // Covers a service that is already up; otherwise onSigServiceAvailable makes the same two
    // calls once it appears.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, isAvailable())) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyHMIReady(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, loadAllSetting(0));
    }
    m_objStateManager.initialize();
    m_objSettingManager.initialize();
    m_objGaugesManager.initialize();
    m_objDriveInfoManager.initialize();
    m_objDriverAssistanceManager.initialize();
    m_objTelltalesManager.initialize();
    m_objWarningsManager.initialize();
    return true;
}

void CLogicBaseCluster::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseCluster::getInstance(), static_cast<IEventListener*>(this));
    m_objStateManager.unInitialize();
    m_objSettingManager.unInitialize();
    m_objGaugesManager.unInitialize();
    m_objDriveInfoManager.unInitialize();
    m_objDriverAssistanceManager.unInitialize();
    m_objTelltalesManager.unInitialize();
    m_objWarningsManager.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseCluster::loadLogicConfig(CINIParser*) {}
void CLogicBaseCluster::loadLogicData(CSXMLElement*) {}
void CLogicBaseCluster::saveLogicData(CSXMLElement*) {}
void CLogicBaseCluster::outputLogicLogData(CSXMLElement*) {}

// A later availability signal repeats both calls, so a service that returns is asked for the
// settings again. An unavailable one leaves the kept values as they are.
void CLogicBaseCluster::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record == NULL || !record->m_bAvailable) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyHMIReady(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, loadAllSetting(0));
}

// Calls the handlers directly, past the sender and id checks of onDispatchEvent. The gauge,
// drive-information and state handlers skip a NULL part, so its old values survive; unchanged
// parts raise nothing.
void CLogicBaseCluster::onSigTotalInfo(CData_Sig_Cluster_totalInfo* record)
{
    if (record == NULL) {
        return;
    }
    m_objGaugesManager.onSigSpeedometer(record->m_pSpeedometer);
    m_objGaugesManager.onSigTachometer(record->m_pTachometer);
    m_objGaugesManager.onSigFuelMeter(record->m_pFuelMeter);
    m_objGaugesManager.onSigCoolantMeter(record->m_pCoolantMeter);

    m_objDriveInfoManager.onSigTemperatureInfo(record->m_pTemperatureInfo);
    m_objDriveInfoManager.onSigCompassHeadingInfo(record->m_pCompassHeadingInfo);
    m_objDriveInfoManager.onSigTireInfo(record->m_pTireInfo);
    m_objDriveInfoManager.onSigDoorInfo(record->m_pDoorInfo);
    m_objDriveInfoManager.onSigFuelInfo(record->m_pFuelInfo);
    m_objDriveInfoManager.onSigSpeedInfo(record->m_pSpeedInfo);
    m_objDriveInfoManager.onSigTripInfo(record->m_pTripInfo);
    m_objDriveInfoManager.onSigMaintenanceInfo(record->m_pMaintenanceInfo);

    // Each element passes the pointer check before it is used.
    for (unsigned int i = 0; i < record->m_aryTelltale.getCount(); ++i) {
        CData_Sig_Cluster_telltale* telltale = record->m_aryTelltale.getItem(i);
        Memory::checkPtr(telltale, "Array::next");
        m_objTelltalesManager.onSigTelltale(telltale);
    }
    for (unsigned int i = 0; i < record->m_aryWarning.getCount(); ++i) {
        CData_Sig_Cluster_warning* warning = record->m_aryWarning.getItem(i);
        Memory::checkPtr(warning, "Array::next");
        m_objWarningsManager.onSigWarning(warning);
    }

    m_objSettingManager.onSigSettingChange(record->m_pSettingChange);

    // State goes last, so when event 100 is raised the gauges, theme and IVI mode have already
    // taken this record's values.
    m_objStateManager.onSigIVIMode(record->m_pIVIMode);
    m_objStateManager.onSigTheme(record->m_pTheme);
    m_objStateManager.onSigState(record->m_pState);
}

} // namespace Tavrel
