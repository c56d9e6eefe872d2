// CImpSvcDLNA: the simulated DLNA service: switching DLNA on or off answers with the enable
// status signal (every time, repeats too); the friend name is accepted and not answered.
#pragma once

#include "features/connect/dlna/ISvcBaseDLNA.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcDLNA : public ISvcBaseDLNA, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(DLNA)

public:
    // Signal 1005 {true} / {false}; both return the caller value.
    virtual unsigned int enableDLNA(unsigned int callerId) override;
    virtual unsigned int disableDLNA(unsigned int callerId) override;
    // Returns 0.
    virtual unsigned int setFriendName(const String& name, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcDLNA")

private:
    void sendEnableStatus(bool enabled);
};

} // namespace Tavrel
