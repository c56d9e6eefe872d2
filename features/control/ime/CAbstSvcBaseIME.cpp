// The input-method feature's service proxy and its registration name.
#include "features/control/ime/CAbstSvcBaseIME.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(IME)
TAVREL_PROXY_DEFINE(IME)

unsigned int CAbstSvcBaseIME::imp_showKeyboard(EIMEKeyboardType type, unsigned int)
{
    if (type == IME_KEYBOARD_NONE) {
        return 0;
    }
    CData_Inv_showKeyboard* record = new CData_Inv_showKeyboard(type); // freed by the framework after dispatch
    if (record == NULL) {
        CLog::error2(L"Tavrel", L"CAbstSvcBaseIME::imp_showKeyboard: no record, nothing sent");
        return 0;
    }
    return invoke(0, record);
}

unsigned int CAbstSvcBaseIME::imp_hideKeyboard(unsigned int)
{
    return invoke(1, NULL);
}

// The untyped record is the Object the framework handed to onDispatchServiceMethod.
void CAbstSvcBaseIME::_showKeyboard(unsigned int callerId, void* record)
{
    ISvcBaseIME* impService = m_pImpService;
    CData_Inv_showKeyboard* args = static_cast<CData_Inv_showKeyboard*>(static_cast<Object*>(record));
    if (impService == NULL || args == NULL) {
        return; // no implementation: the call is dropped, and still counts as handled
    }
    impService->showKeyboard(args->m_eType, callerId);
}

void CAbstSvcBaseIME::_hideKeyboard(unsigned int callerId, void*)
{
    ISvcBaseIME* impService = m_pImpService;
    if (impService == NULL) {
        return;
    }
    impService->hideKeyboard(callerId);
}

} // namespace Tavrel
