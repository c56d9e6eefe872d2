// CAbstSvcBaseVehicle: the vehicle settings service's proxy, expanded from its method table.
#pragma once

#include "features/control/vehicle/ISvcBaseVehicle.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseVehicle : public CBaseService {
    TAVREL_PROXY_DECLARE(Vehicle)
};

} // namespace Tavrel
