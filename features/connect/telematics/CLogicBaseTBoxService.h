// CLogicBaseTBoxService: the telematics services' logic. It owns the user, call, notification,
// weather and news managers; each listens itself and raises its events on this logic, so the
// HMI listens only here.
#pragma once

#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "features/connect/telematics/CNewsManager.h"
#include "features/connect/telematics/CNotificationManager.h"
#include "features/connect/telematics/CTBoxCallManager.h"
#include "features/connect/telematics/CUserManager.h"
#include "features/connect/telematics/CWeatherManager.h"
#include "platform/framework/service/CBaseLogic.h"

// The logic routes no proxy event itself.
#define TAVREL_EVENTS_TBoxService(E, X)

namespace Tavrel {

// Events: 0-12 user (0/1 login ok/failed, 2/3 logout ok/failed, 4 QR, 5 user, 6 vehicle,
// 10 CSP version, 11 dealers, 12 remote service), 20/21 call status/mute, 30-33 notifications
// (33 with the new notification), 50 weather (the stored record), 51 favourites, 60 news list,
// 61/62 news detail/images (the requested id), 70/71/73/74 SMS (71 with the new message).
class CLogicBaseTBoxService : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(TBoxService)

public:
    CLogicBaseTBoxService();
    virtual ~CLogicBaseTBoxService();

    // Listens on the proxy, then initialises the managers (user, call, notification, weather,
    // news); unInitialize undoes both in the same order.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CUserManager& getUserManager() { return m_userManager; }
    CTBoxCallManager& getCallManager() { return m_callManager; }
    CNotificationManager& getNotificationManager() { return m_notificationManager; }
    CWeatherManager& getWeatherManager() { return m_weatherManager; }
    CNewsManager& getNewsManager() { return m_newsManager; }

protected:
    CUserManager m_userManager;
    CTBoxCallManager m_callManager;
    CNotificationManager m_notificationManager;
    CWeatherManager m_weatherManager;
    CNewsManager m_newsManager;
};

// CViolationManager: listens on the proxy and ignores every event; it keeps no data.
class CViolationManager : public Object, public IEventListener {
public:
    CViolationManager() {}
    virtual ~CViolationManager() {}
    static CViolationManager* createObject();
    void initialize();
    void unInitialize();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CViolationManager")
};

} // namespace Tavrel
