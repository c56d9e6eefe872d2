// The simulated HMI-state service.
#include "simulation/hmistate/CImpSvcHMIState.h"

#include "features/control/hmistate/CAbstSvcBaseHMIState.h"
#include "features/framework/CData_Sig_serviceAvailable.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(HMIState)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(HMIState)

// Announces itself on the proxy at once, before anyone connects it; its own flag stays false
// until connect.
CImpSvcHMIState::CImpSvcHMIState() : m_bAvailable(false), m_objTimer()
{
    CAbstSvcBaseHMIState* proxy = CAbstSvcBaseHMIState::getInstance();
    if (proxy != NULL) {
        Simulated::signal(proxy, EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    }
}

CImpSvcHMIState::~CImpSvcHMIState() {}

// Records go to the framework, which frees them after dispatch.
void CImpSvcHMIState::sendPowerMode(unsigned int mode)
{
    CAbstSvcBaseHMIState* proxy = CAbstSvcBaseHMIState::getInstance();
    if (proxy != NULL) {
        Simulated::signal(proxy, 1000, new CData_Sig_powerMode(mode));
    }
}

unsigned int CImpSvcHMIState::getPowerMode(unsigned int)
{
    sendPowerMode(POWER_MODE);
    return 0;
}

unsigned int CImpSvcHMIState::requestPowerMode(EHMIStatePowerMode mode, const String&, unsigned int)
{
    sendPowerMode(static_cast<unsigned int>(mode));
    return 0;
}

void CImpSvcHMIState::onTimer(const CTimer*, unsigned int) {}

void CImpSvcHMIState::onTimerComplete(const CTimer*) {}

} // namespace Tavrel
