// The Bluetooth phone logic.
#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"

namespace Tavrel {

// Ties the phone managers to one logic object and to the phone proxy. The managers are members of
// the logic, so they live exactly as long as it does. Each registers with the proxy itself, so
// answers and signals reach a manager directly and do not pass through the logic's own
// onDispatchEvent(). initialize() must run before any of them hears the phone, and unInitialize()
// takes the listeners off again.
TAVREL_DEFINE_LOGIC_NAME(BTPhone)

CLogicBaseBTPhone* CLogicBaseBTPhone::s_pInstance = NULL;

void CPhoneShortCutManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CPhoneShortCutManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

CLogicBaseBTPhone* CLogicBaseBTPhone::createObject()
{
    return new CLogicBaseBTPhone();
}

CLogicBaseBTPhone* CLogicBaseBTPhone::getInstance()
{
    return s_pInstance;
}

CLogicBaseBTPhone::CLogicBaseBTPhone()
    : CBaseLogic(), m_callManager(), m_callHistoryManager(), m_phoneBookManager(), m_favoriteManager(),
      m_phoneShortCutManager(), m_smsManager()
{
    // The members are already constructed when this body runs, so they can take the pointer here.
    // The shortcut manager gets none, as it raises no events.
    m_callManager.setLogic(this);
    m_callHistoryManager.setLogic(this);
    m_phoneBookManager.setLogic(this);
    m_favoriteManager.setLogic(this);
    m_smsManager.setLogic(this);
    s_pInstance = this;
}

CLogicBaseBTPhone::~CLogicBaseBTPhone()
{
    // From here getInstance() returns NULL, as it did before construction.
    s_pInstance = NULL;
}

void CLogicBaseBTPhone::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    CBaseLogic::onDispatchEvent(sender, eventId, record);
}

bool CLogicBaseBTPhone::initialize()
{
    // The base comes first: when it fails, no listener has been added yet and nothing needs
    // undoing.
    if (!CBaseLogic::initialize()) {
        return false;
    }
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
    m_callManager.initialize();
    m_callHistoryManager.initialize();
    m_phoneBookManager.initialize();
    m_favoriteManager.initialize();
    m_phoneShortCutManager.initialize();
    m_smsManager.initialize();
    return true;
}

void CLogicBaseBTPhone::unInitialize()
{
    // Listeners come off before the base shuts down, the reverse of initialize().
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
    m_callManager.unInitialize();
    m_callHistoryManager.unInitialize();
    m_phoneBookManager.unInitialize();
    m_favoriteManager.unInitialize();
    m_phoneShortCutManager.unInitialize();
    m_smsManager.unInitialize();
    CBaseLogic::unInitialize();
}

bool CLogicBaseBTPhone::isReady()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, isAvailable());
}

void CLogicBaseBTPhone::loadLogicConfig(CINIParser*) {}
void CLogicBaseBTPhone::loadLogicData(CSXMLElement*) {}
void CLogicBaseBTPhone::saveLogicData(CSXMLElement*) {}
void CLogicBaseBTPhone::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
