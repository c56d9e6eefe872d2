// The light navigation feature's logic.
#include "features/control/navilight/CLogicBaseNaviLight.h"

namespace Tavrel {

// Keeps two pieces of state: the last reported area texts and a launched flag. launchNavi sets the
// flag and the exit signal clears it. In between, the flag gates the navigation requests and the
// events about rendering, full screen and return, while area requests and area updates pass
// regardless of it.
TAVREL_DEFINE_LOGIC_NAME(NaviLight)
TAVREL_LOGIC_DEFINE(NaviLight)

CLogicBaseNaviLight::CLogicBaseNaviLight() : CBaseLogic(), m_strArea1(), m_strArea2(), m_strArea3(), m_bLaunched(false)
{
    s_pInstance = this;
}

CLogicBaseNaviLight::~CLogicBaseNaviLight()
{
    s_pInstance = NULL;
}

bool CLogicBaseNaviLight::initialize()
{
    // Listening comes before the first area request, so that the answering signal 1000 finds its
    // handler registered.
    if (!Pattern::startListening(this, CAbstSvcBaseNaviLight::getInstance())) {
        return false;
    }
    // When the service is not available yet, nothing is requested here; onSigServiceAvailable
    // makes the request once availability is signalled.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, isAvailable())) {
        requestCurrentArea();
    }
    return true;
}

void CLogicBaseNaviLight::unInitialize()
{
    Pattern::stopListening(this, CAbstSvcBaseNaviLight::getInstance());
}

void CLogicBaseNaviLight::loadLogicConfig(CINIParser*) {}
void CLogicBaseNaviLight::loadLogicData(CSXMLElement*) {}
void CLogicBaseNaviLight::saveLogicData(CSXMLElement*) {}
void CLogicBaseNaviLight::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseNaviLight::requestCurrentArea()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, requestCurrentArea(0));
}

void CLogicBaseNaviLight::getCurrentArea(String& area1, String& area2, String& area3) const
{
    // Until the first area signal arrives, these are the default-constructed strings from the
    // constructor.
    area1 = m_strArea1;
    area2 = m_strArea2;
    area3 = m_strArea3;
}

void CLogicBaseNaviLight::launchNavi()
{
    if (m_bLaunched) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, launchNavi(0));
    // Set without waiting for an answer, so requests made right after this call already pass their
    // checks. Two launches in a row send one call; after an exit signal, the next launch sends
    // again.
    m_bLaunched = true;
}

void CLogicBaseNaviLight::wakeupNavi()
{
    if (m_bLaunched) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, wakeupNavi(0));
    }
}

void CLogicBaseNaviLight::setDestionation(const String& destination)
{
    if (m_bLaunched) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, setDestionation(destination, 0));
    }
}

// The proxy copies the window; this one lives only during the call.
void CLogicBaseNaviLight::setNaviWindow(int x, int y, unsigned int width, unsigned int height)
{
    if (m_bLaunched) {
        CData_NaviWindow window(x, y, width, height);
        TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, setNaviWindow(&window, 0));
    }
}

void CLogicBaseNaviLight::requestNaviStopRender()
{
    if (m_bLaunched) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseNaviLight, requestNaviStopRender(0));
    }
}

void CLogicBaseNaviLight::onSigNaviRenderFinished(Object*)
{
    if (m_bLaunched) {
        dispatchEvent(EVENT_RENDER_FINISHED, NULL);
    }
}

void CLogicBaseNaviLight::onSigNaviBackToHMI(Object*)
{
    if (m_bLaunched) {
        dispatchEvent(EVENT_BACK_TO_HMI, NULL);
    }
}

void CLogicBaseNaviLight::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        requestCurrentArea();
    }
}

void CLogicBaseNaviLight::onSigCurrentArea(CData_Sig_NaviLight_currentArea* record)
{
    if (record == NULL) {
        return;
    }
    // The event carries no payload, so the texts are stored before the dispatch; a listener
    // calling getCurrentArea from its handler then reads the new ones. The event is raised even
    // when the texts are unchanged.
    m_strArea1 = record->m_strArea1;
    m_strArea2 = record->m_strArea2;
    m_strArea3 = record->m_strArea3;
    dispatchEvent(EVENT_CURRENT_AREA, NULL);
}

void CLogicBaseNaviLight::onSigExitNavi(CBaseData*)
{
    // No event is raised for the exit; callers can see it through isLaunched.
    m_bLaunched = false;
}

void CLogicBaseNaviLight::onSigNaviFullScreen(CBaseData*)
{
    if (m_bLaunched) {
        dispatchEvent(EVENT_FULL_SCREEN, NULL);
    }
}

} // namespace Tavrel
