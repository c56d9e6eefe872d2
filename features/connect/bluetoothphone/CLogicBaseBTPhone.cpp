// The Bluetooth phone logic.
#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"

namespace Tavrel {

TAVREL_DEFINE_LOGIC_NAME(BTPhone)

CLogicBaseBTPhone* CLogicBaseBTPhone::s_pInstance = NULL;

void CPhoneShortCutManager::initialize()
{
    if (CAbstSvcBaseBTPhone::getInstance() != NULL) {
        CAbstSvcBaseBTPhone::getInstance()->addEventListener(this);
    }
}

void CPhoneShortCutManager::unInitialize()
{
    if (CAbstSvcBaseBTPhone::getInstance() != NULL) {
        CAbstSvcBaseBTPhone::getInstance()->removeEventListener(this);
    }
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
    m_callManager.setLogic(this);
    m_callHistoryManager.setLogic(this);
    m_phoneBookManager.setLogic(this);
    m_favoriteManager.setLogic(this);
    m_smsManager.setLogic(this);
    s_pInstance = this;
}

CLogicBaseBTPhone::~CLogicBaseBTPhone()
{
    s_pInstance = NULL;
}

void CLogicBaseBTPhone::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    CBaseLogic::onDispatchEvent(sender, eventId, record);
}

bool CLogicBaseBTPhone::initialize()
{
    if (!CBaseLogic::initialize()) {
        return false;
    }
    if (CAbstSvcBaseBTPhone::getInstance() != NULL) {
        CAbstSvcBaseBTPhone::getInstance()->addEventListener(this);
    }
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
    if (CAbstSvcBaseBTPhone::getInstance() != NULL) {
        CAbstSvcBaseBTPhone::getInstance()->removeEventListener(this);
    }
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
    ISvcBaseBTPhone* service = CAbstSvcBaseBTPhone::getService();
    return service != NULL && service->isAvailable();
}

void CLogicBaseBTPhone::loadLogicConfig(CINIParser*) {}
void CLogicBaseBTPhone::loadLogicData(CSXMLElement*) {}
void CLogicBaseBTPhone::saveLogicData(CSXMLElement*) {}
void CLogicBaseBTPhone::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
