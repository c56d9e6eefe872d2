// CImpSvcHMIState: the simulated HMI-state service: announces itself available when it is
// created and answers both power-mode methods with the power-mode signal.
#pragma once

#include "features/control/hmistate/ISvcBaseHMIState.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

// Framework thread only.
class CImpSvcHMIState : public ISvcBaseHMIState, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(HMIState)

public:
    // The power mode getPowerMode reports.
    static const unsigned int POWER_MODE = 3;

    // Signal 1000 {3}; returns 0.
    virtual unsigned int getPowerMode(unsigned int callerId) override;
    // Signal 1000 {mode}; the text is not examined; returns 0.
    virtual unsigned int requestPowerMode(EHMIStatePowerMode mode, const String& text, unsigned int callerId) override;

    // The timer is never started: nothing ticks.
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcHMIState")

private:
    void sendPowerMode(unsigned int mode);

    CTimer m_objTimer;
};

} // namespace Tavrel
