// CLogicBaseBTPhone: the Bluetooth phone logic: six managers (call lines, call history, phone
// book, favourites, shortcuts, text messages) that hear the phone proxy and raise the logic's
// events; the logic itself handles no answer or signal.
#pragma once

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "features/connect/bluetoothphone/CCallHistoryManager.h"
#include "features/connect/bluetoothphone/CCallManager.h"
#include "features/connect/bluetoothphone/CFavoriteManager.h"
#include "features/connect/bluetoothphone/CPhoneBookManager.h"
#include "features/connect/bluetoothphone/CSMSManager.h"
#include "platform/framework/service/CBaseLogic.h"

namespace Tavrel {

// Listens on the phone proxy and ignores every event.
class CPhoneShortCutManager : public Object, public IEventListener {
public:
    void initialize();
    void unInitialize();
    virtual void onDispatchEvent(Object*, unsigned int, Object*) override {}
    TAVREL_DECLARE_ALLOCATOR("CPhoneShortCutManager")
};

// The events are listed with each manager.
class CLogicBaseBTPhone : public CBaseLogic {
public:
    static String NAME;
    static CLogicBaseBTPhone* createObject();
    static CLogicBaseBTPhone* getInstance();

    CLogicBaseBTPhone();
    virtual ~CLogicBaseBTPhone();

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual bool isReady() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CCallManager m_callManager;
    CCallHistoryManager m_callHistoryManager;
    CPhoneBookManager m_phoneBookManager;
    CFavoriteManager m_favoriteManager;
    CPhoneShortCutManager m_phoneShortCutManager;
    CSMSManager m_smsManager;

private:
    static CLogicBaseBTPhone* s_pInstance;
};

} // namespace Tavrel
