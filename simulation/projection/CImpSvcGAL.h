// CImpSvcGAL: the simulated GAL projection service: inert. It has no feature method; it only
// exists, is registered and can be connected.
#pragma once

#include "features/connect/gal/ISvcBaseGAL.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcGAL : public ISvcBaseGAL, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(GAL)

public:
    TAVREL_METHODS_GAL(TAVREL_IMPSVC_INERT_METHOD, GAL)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcGAL")
};

} // namespace Tavrel
