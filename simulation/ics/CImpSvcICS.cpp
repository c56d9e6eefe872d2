// The simulated ICS service.
#include "simulation/ics/CImpSvcICS.h"

#include "features/control/ics/CAbstSvcBaseICS.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

// Turns a simulator document into a hard-key signal on the ICS proxy. The input arrives through
// the listener interface and needs no connect first, as the availability flag is not consulted.
TAVREL_IMPSVC_DEFINE(ICS)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(ICS)

CImpSvcICS::CImpSvcICS() : m_bAvailable(false) {}

CImpSvcICS::~CImpSvcICS() {}

// The record goes to the framework, which frees it after dispatch.
void CImpSvcICS::onSimulatorInput(CSXMLElement* root)
{
    if (root == NULL) {
        return;
    }
    // Documents without this element end here with no signal, so input meant for other features
    // has no effect.
    CSXMLElement* key = root->getSingleChild(L"ICS");
    if (key == NULL) {
        return;
    }
    CData_Sig_hardKey* record = new CData_Sig_hardKey(key->getAttributeUInt(L"KeyCode"), key->getAttributeInt(L"KeyStatus"));
    if (record == NULL) {
        CLog::error2(L"HMIApp", L"CImpSvcICS::onSimulatorInput: out of memory, the key is not sent");
        return;
    }
    CAbstSvcBaseICS::getInstance()->dispatchSignal(1000, record);
}

} // namespace Tavrel
