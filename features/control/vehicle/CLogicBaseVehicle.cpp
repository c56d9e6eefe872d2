// The vehicle settings feature's logic and its three controllers.
#include "features/control/vehicle/CLogicBaseVehicle.h"

namespace Tavrel {

namespace {
// Three controllers take their settings from one proxy with the same ids, told apart by key
// prefix. Control comes in through initialize, which attaches the logic to the proxy and starts
// the controllers, or through the availability signal. Both paths end in the same loadAllSetting
// call, made with caller id 0.
const tagSettingIds VEHICLE_IDS = {0, 2, 4, 1000, 0};
}

TAVREL_SETTING_CONTROLLER_DEFINE(CAirConditionController, CAbstSvcBaseVehicle, L"arcond", VEHICLE_IDS, CLogicBaseVehicle)
TAVREL_SETTING_CONTROLLER_DEFINE(CPHEVController, CAbstSvcBaseVehicle, L"phev", VEHICLE_IDS, CLogicBaseVehicle)
TAVREL_SETTING_CONTROLLER_DEFINE(CVehicleController, CAbstSvcBaseVehicle, L"veh", VEHICLE_IDS, CLogicBaseVehicle)

TAVREL_DEFINE_LOGIC_NAME(Vehicle)
TAVREL_LOGIC_DEFINE(Vehicle)

CLogicBaseVehicle::CLogicBaseVehicle()
    : CBaseLogic(), m_objAirConditionController(), m_objPHEVController(), m_objVehicleController()
{
    s_pInstance = this;
}

CLogicBaseVehicle::~CLogicBaseVehicle()
{
    s_pInstance = NULL;
}

bool CLogicBaseVehicle::initialize()
{
    // Tested before any controller starts, so a failure here leaves no controller to stop.
    if (!Pattern::startListening(this, CAbstSvcBaseVehicle::getInstance())) {
        return false;
    }
    m_objAirConditionController.initialize();
    m_objPHEVController.initialize();
    m_objVehicleController.initialize();
    // Asked last, when all three controllers have been started to take the answer.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseVehicle, isAvailable())) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVehicle, loadAllSetting(0));
    }
    return true;
}

void CLogicBaseVehicle::unInitialize()
{
    // The logic leaves the proxy before its controllers stop; the base is shut down last.
    Pattern::removeListener(CAbstSvcBaseVehicle::getInstance(), static_cast<IEventListener*>(this));
    m_objAirConditionController.unInitialize();
    m_objPHEVController.unInitialize();
    m_objVehicleController.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseVehicle::loadLogicConfig(CINIParser*) {}
void CLogicBaseVehicle::loadLogicData(CSXMLElement*) {}
void CLogicBaseVehicle::saveLogicData(CSXMLElement*) {}
void CLogicBaseVehicle::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseVehicle::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    // A NULL record or a report of unavailability sends nothing; each report of availability loads
    // everything again.
    if (record != NULL && record->m_bAvailable) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVehicle, loadAllSetting(0));
    }
}

} // namespace Tavrel
