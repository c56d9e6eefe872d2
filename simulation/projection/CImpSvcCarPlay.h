// CImpSvcCarPlay: the simulated CarPlay projection service: inert. Every method accepts the call,
// answers nothing and returns 0.
#pragma once

#include "features/connect/carplay/ISvcBaseCarPlay.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcCarPlay : public ISvcBaseCarPlay, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(CarPlay)

public:
    TAVREL_METHODS_CarPlay(TAVREL_IMPSVC_INERT_METHOD, CarPlay)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcCarPlay")
};

} // namespace Tavrel
