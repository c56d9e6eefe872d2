// CImpSvcTBox: the simulated telematics box: connected, enabled, logged in and configured, with
// fixed version texts, a SIM and a small traffic summary. It keeps no state.
#pragma once

#include "features/connect/tbox/ISvcBaseTBox.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcTBox : public ISvcBaseTBox, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(TBox)

public:
    // Every method answers at once on the proxy (the three status queries under their signal
    // ids 1004 to 1006) and returns the caller value.
    virtual unsigned int setTBoxEnableStatus(bool enable, unsigned int callerId) override;
    virtual unsigned int getTBoxEnableStatus(unsigned int callerId) override;
    virtual unsigned int getTBoxConnectStatus(unsigned int callerId) override;
    virtual unsigned int getTBoxLoginStatus(unsigned int callerId) override;
    virtual unsigned int getTBoxConfigStatus(unsigned int callerId) override;
    virtual unsigned int getTBoxVersionInfo(unsigned int callerId) override;
    virtual unsigned int getSIMStatus(unsigned int callerId) override;
    virtual unsigned int getTrafficDataSummary(unsigned int callerId) override;

    void rspGetTBoxConnectStatus(CData_Rsp_getTBoxConnectStatus& record);
    void rspGetTBoxVersionInfo(CData_Rsp_getTBoxVersionInfo& record);
    void rspGetSIMStatus(CData_Rsp_getSIMStatus& record);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcTBox")

private:
    void answer(unsigned int id, unsigned int callerId, Object* record);
};

} // namespace Tavrel
