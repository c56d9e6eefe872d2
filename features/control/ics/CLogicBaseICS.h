// CLogicBaseICS: the ICS feature's logic: keeps the last hard key (code and status) the ICS
// service reported and tells its listeners.
#pragma once

#include "features/control/ics/CAbstSvcBaseICS.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in test order.
#define TAVREL_EVENTS_ICS(E, X) \
    E(X, 1000, onSigICSCommand, CData_Sig_hardKey)

namespace Tavrel {

// Events: 0 after every hard key (no payload).
class CLogicBaseICS : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(ICS)

public:
    CLogicBaseICS();
    virtual ~CLogicBaseICS();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // The last key, as the ICS service sent it (0 and 0 before any).
    unsigned int getKeyCode() const { return m_uiKeyCode; }
    int getKeyStatus() const { return m_iKeyStatus; }

protected:
    unsigned int m_uiKeyCode;
    int m_iKeyStatus;
};

} // namespace Tavrel
