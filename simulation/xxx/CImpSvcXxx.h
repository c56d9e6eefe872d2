// CImpSvcXxx: the simulated sample service: funcA answers with the test signal, then its
// response; funcB with its response.
#pragma once

#include "features/control/xxx/ISvcBaseXxx.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcXxx : public ISvcBaseXxx, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Xxx)

public:
    // Signal 1000 {"This is test."}, then response 0 naming the call by callerId; returns 0.
    virtual unsigned int funcA(int a, int b, unsigned int callerId) override;
    // Response 1 naming the call by callerId; returns 0.
    virtual unsigned int funcB(const CData_Xxx_ParamName& param, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcXxx")
};

} // namespace Tavrel
