// The voice-recognition feature's service proxy and its registration name.
#include "features/control/vr/CAbstSvcBaseVR.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(VR)
TAVREL_PROXY_DEFINE(VR)

unsigned int CAbstSvcBaseVR::imp_executeUserCommand(const String& command, const MapStringString& params,
                                                    unsigned int)
{
    return Pack::invokePacked<Pack::Inv<CData_Inv_executeUserCommand>>(this, 3, "CAbstSvcBaseVR",
                                                                        "executeUserCommand", command, params);
}

void CAbstSvcBaseVR::_executeUserCommand(unsigned int callerId, Object* record)
{
    ISvcBaseVR* impService = m_pImpService;
    CData_Inv_executeUserCommand* args = static_cast<CData_Inv_executeUserCommand*>(record);
    if (impService == NULL || args == NULL) {
        return; // no implementation: the call is dropped, and still counts as handled
    }
    impService->executeUserCommand(args->m_strCommand, args->m_mapParam, callerId);
}

} // namespace Tavrel
