// CLogicBaseGAL: the GAL projection feature's logic: it listens on its proxy and has no state,
// handler or event of its own.
#pragma once

#include "features/connect/gal/CAbstSvcBaseGAL.h"
#include "platform/framework/service/CBaseLogic.h"

#define TAVREL_EVENTS_GAL(E, X)

namespace Tavrel {

class CLogicBaseGAL : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(GAL)

public:
    CLogicBaseGAL();
    virtual ~CLogicBaseGAL();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;
};

} // namespace Tavrel
