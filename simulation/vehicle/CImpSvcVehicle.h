// CImpSvcVehicle: the simulated vehicle settings service: connectable, and silent: no setting is
// answered and no change is signalled.
#pragma once

#include "features/control/vehicle/ISvcBaseVehicle.h"
#include "simulation/framework/InertSettingService.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcVehicle : public ISvcBaseVehicle, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Vehicle)

public:
    TAVREL_INERT_SETTING_METHODS

    TAVREL_DECLARE_ALLOCATOR("CImpSvcVehicle")
};

} // namespace Tavrel
