// The sample feature's logic.
#include "features/control/xxx/CLogicBaseXxx.h"

namespace Tavrel {

// Shows two ways of treating answers: funcA's are matched by request id, funcB's are accepted
// unmatched. All handlers raise the same event without payload, so a listener cannot tell from it
// which one fired.
TAVREL_DEFINE_LOGIC_NAME(Xxx)
TAVREL_LOGIC_DEFINE(Xxx)
TAVREL_LOGIC_DEFINE_LISTENING(Xxx)

CLogicBaseXxx::CLogicBaseXxx() : CBaseLogic(), m_uiFuncARequestID(0)
{
    s_pInstance = this;
}

CLogicBaseXxx::~CLogicBaseXxx()
{
    s_pInstance = NULL;
}

void CLogicBaseXxx::loadLogicConfig(CINIParser*) {}
void CLogicBaseXxx::loadLogicData(CSXMLElement*) {}
void CLogicBaseXxx::saveLogicData(CSXMLElement*) {}
void CLogicBaseXxx::outputLogicLogData(CSXMLElement*) {}

unsigned int CLogicBaseXxx::funcA(int a, int b)
{
    m_uiFuncARequestID = TAVREL_CALL_SERVICE(CAbstSvcBaseXxx, funcA(a, b, 0));
    return m_uiFuncARequestID;
}

unsigned int CLogicBaseXxx::funcB(const CData_Xxx_ParamName& param)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseXxx, funcB(param, 0));
}

// Only the answer of the latest funcA counts.
void CLogicBaseXxx::onRspFuncA(CData_Rsp_Xxx_funcA* record)
{
    // If two calls returned ids 5 and 6, the answer to 5 is ignored and the answer to 6 raises the
    // event.
    if (record != NULL && record->getRequestID() == m_uiFuncARequestID) {
        dispatchEvent(0, NULL);
    }
}

void CLogicBaseXxx::onRspFuncB(CData_Rsp_Xxx_funcB*)
{
    // The record is never read, so even NULL raises the event.
    dispatchEvent(0, NULL);
}

void CLogicBaseXxx::onSigTestA(CData_Sig_Xxx_testA*)
{
    dispatchEvent(0, NULL);
}

} // namespace Tavrel
