// CImpSvcNaviLight: the simulated light navigation service: connectable, and silent: every
// request is accepted and nothing is answered.
#pragma once

#include "features/control/navilight/ISvcBaseNaviLight.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcNaviLight : public ISvcBaseNaviLight, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(NaviLight)

public:
    virtual unsigned int requestCurrentArea(unsigned int) override { return 0; }
    virtual unsigned int launchNavi(unsigned int) override { return 0; }
    virtual unsigned int wakeupNavi(unsigned int) override { return 0; }
    virtual unsigned int setDestionation(const String&, unsigned int) override { return 0; }
    virtual unsigned int setNaviWindow(CData_NaviWindow*, unsigned int) override { return 0; }
    virtual unsigned int requestNaviStopRender(unsigned int) override { return 0; }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcNaviLight")
};

} // namespace Tavrel
