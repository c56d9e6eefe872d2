// CImpSvcICS: the simulated ICS service: turns the simulator's "ICS" input into hard-key signals.
#pragma once

#include "features/control/ics/ISvcBaseICS.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcICS : public ISvcBaseICS, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(ICS)

public:
    // The root's first child "ICS" (none: nothing) becomes signal 1000 on the ICS proxy with
    // key code = its attribute "KeyCode" (unsigned) and key status = "KeyStatus" (signed);
    // missing attributes read as 0.
    virtual void onSimulatorInput(CSXMLElement* root) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcICS")
};

} // namespace Tavrel
