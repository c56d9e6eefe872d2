// The CarLife projection feature's logic.
#include "features/connect/carlife/CLogicBaseCarLife.h"

namespace Tavrel {

// Keeps the CarLife logic object reachable through s_pInstance, set on construction and cleared on
// destruction; the four load, save and log hooks are empty because there is no state to keep.
TAVREL_DEFINE_LOGIC_NAME(CarLife)
TAVREL_LOGIC_DEFINE(CarLife)
TAVREL_LOGIC_DEFINE_LISTENING(CarLife)

CLogicBaseCarLife::CLogicBaseCarLife() : CBaseLogic()
{
    s_pInstance = this;
}

CLogicBaseCarLife::~CLogicBaseCarLife()
{
    s_pInstance = NULL;
}

void CLogicBaseCarLife::loadLogicConfig(CINIParser*) {}
void CLogicBaseCarLife::loadLogicData(CSXMLElement*) {}
void CLogicBaseCarLife::saveLogicData(CSXMLElement*) {}
void CLogicBaseCarLife::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
