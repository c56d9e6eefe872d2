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
    proxy->dispatchSignal(1000, new CData_Sig_Xxx_testA(String(L"This is test.")));
    proxy->dispatchMethodResponse(0, callerId, new CData_Rsp_Xxx_funcA());
    return 0;
}

unsigned int CImpSvcXxx::funcB(const CData_Xxx_ParamName&, unsigned int callerId)
{
    CAbstSvcBaseXxx::getInstance()->dispatchMethodResponse(1, callerId, new CData_Rsp_Xxx_funcB());
    return 0;
}

} // namespace Tavrel
