// The simulated DLNA service.
#include "simulation/projection/CImpSvcDLNA.h"

#include "features/connect/dlna/CAbstSvcBaseDLNA.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(DLNA)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(DLNA)

CImpSvcDLNA::CImpSvcDLNA() : m_bAvailable(false) {}

CImpSvcDLNA::~CImpSvcDLNA() {}

// The service keeps no enabled state of its own. The record goes to the framework, which frees it.
void CImpSvcDLNA::sendEnableStatus(bool enabled)
{
    CAbstSvcBaseDLNA* proxy = CAbstSvcBaseDLNA::getInstance();
    CData_Sig_DLNA_enableStatus* record = proxy != NULL ? new CData_Sig_DLNA_enableStatus(enabled) : NULL;
    if (record != NULL) {
        proxy->dispatchSignal(1005, record);
    }
}

unsigned int CImpSvcDLNA::enableDLNA(unsigned int callerId)
{
    sendEnableStatus(true);
    return callerId;
}

unsigned int CImpSvcDLNA::disableDLNA(unsigned int callerId)
{
    sendEnableStatus(false);
    return callerId;
}

unsigned int CImpSvcDLNA::setFriendName(const String&, unsigned int)
{
    return 0;
}

} // namespace Tavrel
