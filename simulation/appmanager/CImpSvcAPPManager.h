// CImpSvcAPPManager: the simulated application manager: thirty sample applications, APP0 to
// APP29, with icons under the application folder; launching and closing are accepted silently.
#pragma once

#include "features/control/appmanager/ISvcBaseAPPManager.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcAPPManager : public ISvcBaseAPPManager, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(APPManager)

public:
    static constexpr unsigned int SAMPLE_APP_COUNT = 30;

    // Nothing is answered; the application is not read. Returns callerId.
    virtual unsigned int launchAPP(CDataAPP* app, unsigned int callerId) override;
    // Response 1 with a new list of the sample applications, for the call being dispatched.
    virtual unsigned int loadAPPList(unsigned int callerId) override;
    virtual unsigned int closeAPP(CDataAPP* app, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcAPPManager")
};

} // namespace Tavrel
