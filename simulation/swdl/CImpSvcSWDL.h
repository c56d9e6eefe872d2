// CImpSvcSWDL: the simulated software download service: inert. Every method accepts the call,
// answers nothing and returns 0; its arguments (the package names too) are neither
// read, kept nor logged.
#pragma once

#include "features/connect/swdl/ISvcBaseSWDL.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcSWDL : public ISvcBaseSWDL, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(SWDL)

public:
    using ISvcBaseSWDL::connect;
    TAVREL_METHODS_SWDL(TAVREL_IMPSVC_INERT_METHOD, SWDL)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcSWDL")
};

} // namespace Tavrel
