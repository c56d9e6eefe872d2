// CBaseLogic: initialisation state and synchronous event raising.
#include "platform/framework/service/CBaseLogic.h"

#include <atomic>

namespace Tavrel {

namespace {

// Tracks whether a logic is initialised and hands its events straight to its listeners on the
// caller's stack. The failure switch is shared by all logics and read only in initialize, so
// turning it on leaves logics already initialised as they are.
std::atomic<bool> g_bFailInitialize(false);

} // namespace

CBaseLogic::CBaseLogic() : m_bInitialized(false) {}

CBaseLogic::~CBaseLogic() {}

void CBaseLogic::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    (void)sender;
    (void)id;
    (void)data;
}

bool CBaseLogic::initialize()
{
    // A second call fails without disturbing the initialised state; unInitialize must come first
    // to start again.
    if (g_bFailInitialize.load() || m_bInitialized) {
        return false;
    }
    m_bInitialized = true;
    return true;
}

void CBaseLogic::unInitialize()
{
    m_bInitialized = false;
}

bool CBaseLogic::isReady()
{
    return m_bInitialized;
}

void CBaseLogic::loadLogicConfig(CINIParser* parser)
{
    (void)parser;
}

void CBaseLogic::loadLogicData(CSXMLElement* element)
{
    (void)element;
}

void CBaseLogic::saveLogicData(CSXMLElement* element)
{
    (void)element;
}

void CBaseLogic::outputLogicLogData(CSXMLElement* element)
{
    (void)element;
}

void CBaseLogic::dispatchEvent(unsigned int eventId, Object* payload)
{
    notifyListeners(this, eventId, payload);
}

void CBaseLogic::setInitializeFailure(bool fail)
{
    g_bFailInitialize.store(fail);
}

} // namespace Tavrel
