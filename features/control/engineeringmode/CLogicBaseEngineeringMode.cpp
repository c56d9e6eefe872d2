// The engineering-mode settings feature's logic and its controller.
#include "features/control/engineeringmode/CLogicBaseEngineeringMode.h"

namespace Tavrel {

namespace {
// Sets up the engineering-mode logic around one setting controller, which is defined from the
// proxy type, the key prefix "eng" and the ids below.
const tagSettingIds ENGINEERING_MODE_IDS = {0, 2, 4, 1000, 0};
}

TAVREL_SETTING_CONTROLLER_DEFINE(CEngineeringModeController, CAbstSvcBaseEngineeringMode, L"eng",
                                 ENGINEERING_MODE_IDS, CLogicBaseEngineeringMode)

TAVREL_DEFINE_LOGIC_NAME(EngineeringMode)
TAVREL_LOGIC_DEFINE(EngineeringMode)
TAVREL_LOGIC_DEFINE_LISTENING(EngineeringMode)

CLogicBaseEngineeringMode::CLogicBaseEngineeringMode() : CBaseLogic(), m_objEngineeringModeController()
{
    s_pInstance = this;
}

CLogicBaseEngineeringMode::~CLogicBaseEngineeringMode()
{
    // Members are destroyed after this body, so the controller's destructor already runs with
    // s_pInstance NULL.
    s_pInstance = NULL;
}

// Empty overrides: this logic takes nothing from configuration or stored data and writes nothing
// out.
void CLogicBaseEngineeringMode::loadLogicConfig(CINIParser*) {}
void CLogicBaseEngineeringMode::loadLogicData(CSXMLElement*) {}
void CLogicBaseEngineeringMode::saveLogicData(CSXMLElement*) {}
void CLogicBaseEngineeringMode::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
