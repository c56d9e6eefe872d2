// The diagnostic feature's service proxy and its registration name.
#include "features/control/diagnostic/CAbstSvcBaseDiagnostic.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Diagnostic)
TAVREL_PROXY_DEFINE(Diagnostic)

unsigned int CAbstSvcBaseDiagnostic::imp_replyDiagResult(const String& command, const String& result, unsigned int)
{
    return Pack::invokePacked<Pack::Inv<CData_Inv_replyDiagResult>>(this, 0, "CAbstSvcBaseDiagnostic",
                                                                     "replyDiagResult", command, result);
}

void CAbstSvcBaseDiagnostic::_replyDiagResult(unsigned int callerId, Object* record)
{
    ISvcBaseDiagnostic* impService = m_pImpService;
    CData_Inv_replyDiagResult* args = static_cast<CData_Inv_replyDiagResult*>(record);
    if (impService == NULL || args == NULL) {
        return; // no implementation: the call is dropped, and still counts as handled
    }
    impService->replyDiagResult(args->m_strCommand, args->m_strResult, callerId);
}

} // namespace Tavrel
