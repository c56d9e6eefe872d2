// CLogicBaseNaviLight: the light navigation feature's logic: launches the navigation
// application at most once per launch, forwards the other requests only while it is launched,
// and keeps the last current area the service reported.
#pragma once

#include "features/control/navilight/CAbstSvcBaseNaviLight.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_NaviLight(E, X)                                                           \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 1000, onSigCurrentArea, CData_Sig_NaviLight_currentArea)                              \
    E(X, 1001, onSigExitNavi, CBaseData)                                                       \
    E(X, 1002, onSigNaviFullScreen, CBaseData)

namespace Tavrel {

// Events (no payload): 1 the current area changed, 2 the navigation went full screen (only
// while launched), 3 and 4 from onSigNaviRenderFinished / onSigNaviBackToHMI (only while
// launched; no proxy event is routed to them).
class CLogicBaseNaviLight : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(NaviLight)

public:
    enum { EVENT_CURRENT_AREA = 1, EVENT_FULL_SCREEN = 2, EVENT_RENDER_FINISHED = 3, EVENT_BACK_TO_HMI = 4 };

    CLogicBaseNaviLight();
    virtual ~CLogicBaseNaviLight();

    // Listens on the proxy when the base succeeds; asks for the current area when the service
    // is available.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // Always sent.
    void requestCurrentArea();
    void getCurrentArea(String& area1, String& area2, String& area3) const;
    // Sent only when not launched; sets the launched flag.
    void launchNavi();
    // Sent only while launched.
    void wakeupNavi();
    void setDestionation(const String& destination);
    void setNaviWindow(int x, int y, unsigned int width, unsigned int height);
    void requestNaviStopRender();

    void onSigNaviRenderFinished(Object* record);
    void onSigNaviBackToHMI(Object* record);

    bool isLaunched() const { return m_bLaunched; }

protected:
    String m_strArea1;
    String m_strArea2;
    String m_strArea3;
    bool m_bLaunched;
};

} // namespace Tavrel
