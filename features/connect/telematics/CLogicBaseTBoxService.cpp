// The telematics services' logic and the helpers its managers share.
#include "features/connect/telematics/CLogicBaseTBoxService.h"

#include "features/connect/tbox/CLogicBaseTBox.h"
#include "features/connect/telematics/TelematicsEvents.h"

namespace Tavrel {

// Starts and stops five managers around one proxy and holds the free functions they share. A
// manager can listen on the proxy alone or, through listenToServiceAndTBox, on the box's logic as
// well, and it reports through Telematics::raise, which dispatches on this logic's instance. The
// functions look the logics up on each call and treat a missing one as not connected, not enabled
// or nobody to tell.
TAVREL_DEFINE_LOGIC_NAME(TBoxService)
TAVREL_LOGIC_DEFINE(TBoxService)

CLogicBaseTBoxService::CLogicBaseTBoxService()
    : CBaseLogic(), m_userManager(), m_callManager(), m_notificationManager(), m_weatherManager(), m_newsManager()
{
    s_pInstance = this;
}

// The instance goes first: nothing raises on a logic being destroyed.
CLogicBaseTBoxService::~CLogicBaseTBoxService()
{
    // The managers are members and are destroyed after this body, so an event raised from their
    // destructors would find no logic and be dropped.
    s_pInstance = NULL;
}

bool CLogicBaseTBoxService::initialize()
{
    // When this fails no manager is started, so none of them is left registered.
    if (!Pattern::startListening(this, CAbstSvcBaseTBoxService::getInstance())) {
        return false;
    }
    m_userManager.initialize();
    m_callManager.initialize();
    m_notificationManager.initialize();
    m_weatherManager.initialize();
    m_newsManager.initialize();
    return true;
}

void CLogicBaseTBoxService::unInitialize()
{
    // The proxy comes first here and the listener second; startListening takes them the other way
    // round.
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
    m_userManager.unInitialize();
    m_callManager.unInitialize();
    m_notificationManager.unInitialize();
    m_weatherManager.unInitialize();
    m_newsManager.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseTBoxService::loadLogicConfig(CINIParser*) {}
void CLogicBaseTBoxService::loadLogicData(CSXMLElement*) {}
void CLogicBaseTBoxService::saveLogicData(CSXMLElement*) {}
void CLogicBaseTBoxService::outputLogicLogData(CSXMLElement*) {}

CViolationManager* CViolationManager::createObject()
{
    return new CViolationManager();
}

void CViolationManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CViolationManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CViolationManager::onDispatchEvent(Object*, unsigned int, Object*) {}

namespace Telematics {

// The payload is only lent: the news manager, for one, passes the address of its own String
// member.
void raise(unsigned int eventId, Object* payload)
{
    CLogicBaseTBoxService* logic = CLogicBaseTBoxService::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, payload);
    }
}

bool isServiceProxy(Object* sender)
{
    return Pattern::isSender(sender, CAbstSvcBaseTBoxService::getInstance());
}

bool isTBoxLogic(Object* sender)
{
    CLogicBaseTBox* logic = CLogicBaseTBox::getInstance();
    // The sender arrives as an Object, so the logic is converted to that base before the addresses
    // are compared.
    return logic != NULL && sender == static_cast<Object*>(logic);
}

bool isTBoxConnected()
{
    CLogicBaseTBox* logic = CLogicBaseTBox::getInstance();
    return logic != NULL && logic->isConnected();
}

bool isTBoxEnabled()
{
    CLogicBaseTBox* logic = CLogicBaseTBox::getInstance();
    return logic != NULL && logic->isEnabled();
}

void listenToServiceAndTBox(IEventListener* manager)
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), manager);
    Pattern::addListener(CLogicBaseTBox::getInstance(), manager);
}

void stopListeningToServiceAndTBox(IEventListener* manager)
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), manager);
    Pattern::removeListener(CLogicBaseTBox::getInstance(), manager);
}

} // namespace Telematics
} // namespace Tavrel
