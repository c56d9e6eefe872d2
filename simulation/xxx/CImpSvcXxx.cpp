// The simulated sample service.
#include "simulation/xxx/CImpSvcXxx.h"

#include "features/control/xxx/CAbstSvcBaseXxx.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(Xxx)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Xxx)

CImpSvcXxx::CImpSvcXxx() : m_bAvailable(false) {}

CImpSvcXxx::~CImpSvcXxx() {}

// The arguments are not examined. Records go to the framework, which frees them after dispatch.
unsigned int CImpSvcXxx::funcA(int, int, unsigned int callerId)
{
    CAbstSvcBaseXxx* proxy = CAbstSvcBaseXxx::getInstance();
    Simulated::signal(proxy, 1000, new CData_Sig_Xxx_testA(String(L"This is test.")));
    Simulated::respond(proxy, 0, callerId, new CData_Rsp_Xxx_funcA());
    return 0;
}

unsigned int CImpSvcXxx::funcB(const CData_Xxx_ParamName&, unsigned int callerId)
{
    Simulated::respond(CAbstSvcBaseXxx::getInstance(), 1, callerId, new CData_Rsp_Xxx_funcB());
    return 0;
}

} // namespace Tavrel
