// CImpSvcCarBit: the simulated CarBit projection service: inert. Every method accepts the call,
// answers nothing and returns 0.
#pragma once

#include "features/connect/carbit/ISvcBaseCarBit.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcCarBit : public ISvcBaseCarBit, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(CarBit)

public:
    TAVREL_METHODS_CarBit(TAVREL_IMPSVC_INERT_METHOD, CarBit)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcCarBit")
};

} // namespace Tavrel
