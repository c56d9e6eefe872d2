// The system settings feature's controllers: CSystemController (keys "sys...") and
// CDisplayController (keys "dis..."), both over the system service; each raises event 0 on
// CLogicBaseSystem when it has taken an answer.
#pragma once

#include "features/control/system/CAbstSvcBaseSystem.h"
#include "features/framework/CSettingController.h"

namespace Tavrel {

TAVREL_SETTING_CONTROLLER_DECLARE(CSystemController, CAbstSvcBaseSystem)
TAVREL_SETTING_CONTROLLER_DECLARE(CDisplayController, CAbstSvcBaseSystem)

} // namespace Tavrel
