// CLogicBaseCarLife: the CarLife projection feature's logic: it listens on its proxy and has no state,
// handler or event of its own.
#pragma once

#include "features/connect/carlife/CAbstSvcBaseCarLife.h"
#include "platform/framework/service/CBaseLogic.h"

#define TAVREL_EVENTS_CarLife(E, X)

namespace Tavrel {

class CLogicBaseCarLife : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(CarLife)

public:
    CLogicBaseCarLife();
    virtual ~CLogicBaseCarLife();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;
};

} // namespace Tavrel
