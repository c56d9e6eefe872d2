// CImpSvcIME: the simulated input-method service: it only logs the calls and answers nothing.
#pragma once

#include "features/control/ime/ISvcBaseIME.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcIME : public ISvcBaseIME, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(IME)

public:
    // Logs (debug) the kind and the caller value; 0.
    virtual unsigned int showKeyboard(EIMEKeyboardType type, unsigned int callerId) override;
    // Logs (debug) the caller value; 0.
    virtual unsigned int hideKeyboard(unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcIME")
};

} // namespace Tavrel
