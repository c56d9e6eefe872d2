// The system settings feature's logic and its two controllers.
#include "features/control/system/CLogicBaseSystem.h"

namespace Tavrel {

namespace {
// Two controllers share one proxy and one set of ids, and differ here only in class and key
// prefix. The logic listens on the proxy first, then starts the controllers, and only then asks
// for settings. The request leaves either from initialize or from the availability signal, so it
// does not matter whether the logic or the service comes up first.
const tagSettingIds SYSTEM_IDS = {0, 2, 4, 1000, 0};
}

TAVREL_SETTING_CONTROLLER_DEFINE(CSystemController, CAbstSvcBaseSystem, L"sys", SYSTEM_IDS, CLogicBaseSystem)
TAVREL_SETTING_CONTROLLER_DEFINE(CDisplayController, CAbstSvcBaseSystem, L"dis", SYSTEM_IDS, CLogicBaseSystem)

TAVREL_DEFINE_LOGIC_NAME(System)
TAVREL_LOGIC_DEFINE(System)

CLogicBaseSystem::CLogicBaseSystem() : CBaseLogic(), m_objSystemController(), m_objDisplayController()
{
    s_pInstance = this;
}

CLogicBaseSystem::~CLogicBaseSystem()
{
    s_pInstance = NULL;
}

bool CLogicBaseSystem::initialize()
{
    if (!Pattern::startListening(this, CAbstSvcBaseSystem::getInstance())) {
        return false;
    }
    m_objSystemController.initialize();
    m_objDisplayController.initialize();
    // An unavailable service is no failure: nothing is sent and the result is still true.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseSystem, isAvailable())) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSystem, loadAllSetting(0));
    }
    return true;
}

void CLogicBaseSystem::unInitialize()
{
    // Detached first, so no availability signal can start a new load while the controllers stop.
    Pattern::removeListener(CAbstSvcBaseSystem::getInstance(), static_cast<IEventListener*>(this));
    m_objSystemController.unInitialize();
    m_objDisplayController.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseSystem::loadLogicConfig(CINIParser*) {}
void CLogicBaseSystem::loadLogicData(CSXMLElement*) {}
void CLogicBaseSystem::saveLogicData(CSXMLElement*) {}
void CLogicBaseSystem::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseSystem::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSystem, loadAllSetting(0));
    }
}

} // namespace Tavrel
