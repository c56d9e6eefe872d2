// CImpSvcWIFI: the simulated WIFI service: inert. Every method accepts the call,
// answers nothing and returns 0; its arguments (the passwords too) are neither
// read, kept nor logged.
#pragma once

#include "features/connect/wifi/ISvcBaseWIFI.h"
#include "simulation/framework/InertMethods.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcWIFI : public ISvcBaseWIFI, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(WIFI)

public:
    using ISvcBaseWIFI::connect;
    TAVREL_METHODS_WIFI(TAVREL_IMPSVC_INERT_METHOD, WIFI)

    TAVREL_DECLARE_ALLOCATOR("CImpSvcWIFI")
};

} // namespace Tavrel
