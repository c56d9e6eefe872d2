// The GAL projection feature's logic.
#include "features/connect/gal/CLogicBaseGAL.h"

namespace Tavrel {

// Defines the projection feature's single logic instance, which only listens on its proxy and
// leaves the configuration, data and log hooks empty.
TAVREL_DEFINE_LOGIC_NAME(GAL)
TAVREL_LOGIC_DEFINE(GAL)
TAVREL_LOGIC_DEFINE_LISTENING(GAL)

CLogicBaseGAL::CLogicBaseGAL() : CBaseLogic()
{
    s_pInstance = this;
}

CLogicBaseGAL::~CLogicBaseGAL()
{
    // The pointer must not outlive the object it names.
    s_pInstance = NULL;
}

void CLogicBaseGAL::loadLogicConfig(CINIParser*) {}
void CLogicBaseGAL::loadLogicData(CSXMLElement*) {}
void CLogicBaseGAL::saveLogicData(CSXMLElement*) {}
void CLogicBaseGAL::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
