// CLogicBaseXxx: the sample feature's logic: funcA's answer is paired with its request, funcB's
// answers and the test signal are all taken; each raises the logic's event 0.
#pragma once

#include "features/control/xxx/CAbstSvcBaseXxx.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in test order.
#define TAVREL_EVENTS_Xxx(E, X)                          \
    E(X, 0, onRspFuncA, CData_Rsp_Xxx_funcA)              \
    E(X, 1, onRspFuncB, CData_Rsp_Xxx_funcB)              \
    E(X, 1000, onSigTestA, CData_Sig_Xxx_testA)

namespace Tavrel {

class CLogicBaseXxx : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Xxx)

public:
    CLogicBaseXxx();
    virtual ~CLogicBaseXxx();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // The service's funcA with caller id 0; the returned request id is kept for the answer.
    unsigned int funcA(int a, int b);
    // The service's funcB with caller id 0; the request id is returned, not kept.
    unsigned int funcB(const CData_Xxx_ParamName& param);

    // The request id of the latest funcA (0 before any).
    unsigned int getFuncARequestID() const { return m_uiFuncARequestID; }

private:
    unsigned int m_uiFuncARequestID;
};

} // namespace Tavrel
