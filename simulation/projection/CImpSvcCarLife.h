// CImpSvcCarLife: the simulated CarLife projection service: inert. It has no feature method; it only
// exists, is registered and can be connected.
#pragma once

#include "features/connect/carlife/ISvcBaseCarLife.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcCarLife : public ISvcBaseCarLife, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(CarLife)

public:
    TAVREL_METHODS_CarLife(TAVREL_IMPSVC_INERT_METHOD, CarLife)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcCarLife")
};

} // namespace Tavrel
