// CImpSvcSystem: the simulated system settings service: connectable, and silent: no setting is
// answered and no change is signalled.
#pragma once

#include "features/control/system/ISvcBaseSystem.h"
#include "simulation/framework/InertSettingService.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcSystem : public ISvcBaseSystem, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(System)

public:
    TAVREL_INERT_SETTING_METHODS

    TAVREL_DECLARE_ALLOCATOR("CImpSvcSystem")
};

} // namespace Tavrel
