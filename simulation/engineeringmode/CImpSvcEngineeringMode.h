// CImpSvcEngineeringMode: the simulated engineering-mode settings service: connectable, and silent: no setting is
// answered and no change is signalled.
// The adaptor never creates or registers it: the engineering-mode proxy keeps no implementation.
#pragma once

#include "features/control/engineeringmode/ISvcBaseEngineeringMode.h"
#include "simulation/framework/InertSettingService.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcEngineeringMode : public ISvcBaseEngineeringMode, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(EngineeringMode)

public:
    TAVREL_INERT_SETTING_METHODS

    TAVREL_DECLARE_ALLOCATOR("CImpSvcEngineeringMode")
};

} // namespace Tavrel
