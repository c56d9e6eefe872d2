// The ICS feature's logic.
#include "features/control/ics/CLogicBaseICS.h"

namespace Tavrel {

// Copies the code and status out of a hard-key signal and then raises event 0. Both values are
// stored before the event goes out, so a listener that calls the getters from its handler reads
// the new key.
TAVREL_DEFINE_LOGIC_NAME(ICS)
TAVREL_LOGIC_DEFINE(ICS)
TAVREL_LOGIC_DEFINE_LISTENING(ICS)

CLogicBaseICS::CLogicBaseICS() : CBaseLogic(), m_uiKeyCode(0), m_iKeyStatus(0)
{
    s_pInstance = this;
}

CLogicBaseICS::~CLogicBaseICS()
{
    s_pInstance = NULL;
}

void CLogicBaseICS::loadLogicConfig(CINIParser*) {}
void CLogicBaseICS::loadLogicData(CSXMLElement*) {}
void CLogicBaseICS::saveLogicData(CSXMLElement*) {}
void CLogicBaseICS::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseICS::onSigICSCommand(CData_Sig_hardKey* record)
{
    if (record == NULL) {
        return;
    }
    m_uiKeyCode = record->m_uiKeyCode;
    m_iKeyStatus = record->m_iKeyStatus;
    dispatchEvent(0, NULL);
}

} // namespace Tavrel
