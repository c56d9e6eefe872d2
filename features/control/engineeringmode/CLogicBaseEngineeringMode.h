// CLogicBaseEngineeringMode: the engineering-mode settings feature's logic: holds the
// engineering-mode controller (keys "eng..."), which it never starts: its reads send getSetting
// and its answers do not reach it until whoever holds it calls its initialize.
#pragma once

#include "features/control/engineeringmode/CAbstSvcBaseEngineeringMode.h"
#include "features/framework/CSettingController.h"
#include "platform/framework/service/CBaseLogic.h"

// No routed proxy events: everything goes to the base.
#define TAVREL_EVENTS_EngineeringMode(E, X)

namespace Tavrel {

TAVREL_SETTING_CONTROLLER_DECLARE(CEngineeringModeController, CAbstSvcBaseEngineeringMode)

// Events: 0 (payload: the answer record) from the controller, once it listens.
class CLogicBaseEngineeringMode : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(EngineeringMode)

public:
    CLogicBaseEngineeringMode();
    virtual ~CLogicBaseEngineeringMode();

    // Listens on the proxy when the base succeeds; starts no controller, requests nothing.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CEngineeringModeController* getEngineeringModeController() { return &m_objEngineeringModeController; }

protected:
    CEngineeringModeController m_objEngineeringModeController;
};

} // namespace Tavrel
