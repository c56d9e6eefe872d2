// The driver-assistance managers' shared frame.
#include "features/control/adas/ADASManagerFrame.h"

#include "containers/Metatype.h"
#include "features/control/adas/CLogicBaseADAS.h"

namespace Tavrel {
namespace ADASFrame {

// Connects the driver-assistance managers to the service proxy and the logic. Signals come in from
// the proxy through onDispatchEvent, are checked by sender, and go out again as events of the
// logic through raise. CADASViewManager builds on these helpers and takes its service calls,
// signal ids and event ids from the table behind m_pView, so one class serves several views.
void startListening(IEventListener* manager)
{
    Pattern::addListener(CAbstSvcBaseADAS::getInstance(), manager);
}

void stopListening(IEventListener* manager)
{
    Pattern::removeListener(CAbstSvcBaseADAS::getInstance(), manager);
}

bool isFromProxy(Object* sender)
{
    return Pattern::isSender(sender, CAbstSvcBaseADAS::getInstance());
}

void raise(unsigned int id)
{
    CLogicBaseADAS* logic = CLogicBaseADAS::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, NULL);
    }
}

void raise(unsigned int id, bool value)
{
    Metatype<bool> payload(value);
    CLogicBaseADAS* logic = CLogicBaseADAS::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, &payload);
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

unsigned int CADASViewManager::enter()
{
    // The table holds a pointer to a service method, called here on the current service object
    // with caller id 0. The result is 0 when the check for "enter" fails.
    return TAVREL_HAS_SERVICE(CAbstSvcBaseADAS, "enter") ? (CAbstSvcBaseADAS::getService()->*m_pView->enter)(0) : 0;
}

unsigned int CADASViewManager::leave()
{
    return TAVREL_HAS_SERVICE(CAbstSvcBaseADAS, "leave") ? (CAbstSvcBaseADAS::getService()->*m_pView->leave)(0) : 0;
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
        // With exitNeedsRecord set, a NULL record raises nothing, yet the signal still counts as
        // handled and true is returned.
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
