// The driver-assistance managers' shared frame.
#include "features/control/adas/ADASManagerFrame.h"

#include "containers/Metatype.h"
#include "features/control/adas/CLogicBaseADAS.h"

namespace Tavrel {
namespace ADASFrame {

void startListening(IEventListener* manager)
{
    if (CAbstSvcBaseADAS::getInstance() != NULL) {
        CAbstSvcBaseADAS::getInstance()->addEventListener(manager);
    }
}

void stopListening(IEventListener* manager)
{
    if (CAbstSvcBaseADAS::getInstance() != NULL) {
        CAbstSvcBaseADAS::getInstance()->removeEventListener(manager);
    }
}

bool isFromProxy(Object* sender)
{
    return Pattern::isSender(sender, CAbstSvcBaseADAS::getInstance());
}

ISvcBaseADAS* service()
{
    return CAbstSvcBaseADAS::getService();
}

void raise(unsigned int id)
{
    if (CLogicBaseADAS::getInstance() != NULL) {
        CLogicBaseADAS::getInstance()->dispatchEvent(id, NULL);
    }
}

void raise(unsigned int id, bool value)
{
    Metatype<bool> payload(value);
    if (CLogicBaseADAS::getInstance() != NULL) {
        CLogicBaseADAS::getInstance()->dispatchEvent(id, &payload);
    }
}

} // namespace ADASFrame

void CADASViewManager::initialize()
{
    ADASFrame::startListening(this);
}

void CADASViewManager::unInitialize()
{
    ADASFrame::stopListening(this);
}

namespace {

unsigned int callView(CADASViewManager::ViewCall call)
{
    ISvcBaseADAS* service = ADASFrame::service();
    return service != NULL ? (service->*call)(0) : 0;
}

} // namespace

unsigned int CADASViewManager::enter()
{
    return callView(m_pView->enter);
}

unsigned int CADASViewManager::leave()
{
    return callView(m_pView->leave);
}

void CADASViewManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (ADASFrame::isFromProxy(sender)) {
        onViewSignal(id, record);
    }
}

bool CADASViewManager::onViewSignal(unsigned int id, Object* record)
{
    if (id == m_pView->exitSignal) {
        if (record != NULL || !m_pView->exitNeedsRecord) {
            ADASFrame::raise(m_pView->exitEvent);
        }
        return true;
    }
    if (id == m_pView->enterSignal) {
        ADASFrame::raise(m_pView->enterEvent);
        return true;
    }
    return false;
}

} // namespace Tavrel
