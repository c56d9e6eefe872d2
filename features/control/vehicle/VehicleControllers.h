// The vehicle settings feature's controllers over the vehicle service: air condition (keys
// "arcond..."), PHEV ("phev...") and vehicle ("veh..."); each raises event 0 on
// CLogicBaseVehicle when it has taken an answer.
#pragma once

#include "features/control/vehicle/CAbstSvcBaseVehicle.h"
#include "features/framework/CSettingController.h"

namespace Tavrel {

TAVREL_SETTING_CONTROLLER_DECLARE(CAirConditionController, CAbstSvcBaseVehicle)
TAVREL_SETTING_CONTROLLER_DECLARE(CPHEVController, CAbstSvcBaseVehicle)
TAVREL_SETTING_CONTROLLER_DECLARE(CVehicleController, CAbstSvcBaseVehicle)

} // namespace Tavrel
