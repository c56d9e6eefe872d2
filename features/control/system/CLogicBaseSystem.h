// CLogicBaseSystem: the system settings feature's logic: holds the system and display
// controllers, starts and stops them, and asks for all settings whenever the service is
// available.
#pragma once

#include "features/control/system/CAbstSvcBaseSystem.h"
#include "features/control/system/SystemControllers.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_System(E, X) \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable)

namespace Tavrel {

// Events: 0 (payload: the answer record) from either controller after it took an answer; one
// load-all answer raises it twice.
class CLogicBaseSystem : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(System)

public:
    CLogicBaseSystem();
    virtual ~CLogicBaseSystem();

    // Listens on the proxy, starts the controllers in member order and, when the service is
    // available, sends loadAllSetting. False (nothing started) when the base fails.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CSystemController* getSystemController() { return &m_objSystemController; }
    CDisplayController* getDisplayController() { return &m_objDisplayController; }

protected:
    CSystemController m_objSystemController;
    CDisplayController m_objDisplayController;
};

} // namespace Tavrel
