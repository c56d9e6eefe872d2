// What the telematics managers share: raising an event on the telematics logic, telling their
// two senders apart, and what the managers that hear both senders do alike.
#pragma once

#include "platform/framework/base/Object.h"

namespace Tavrel {
namespace Telematics {

// Raises the event on the TBoxService logic (nothing without one).
void raise(unsigned int eventId, Object* payload);
// True when sender is the TBoxService proxy / the TBox logic.
bool isServiceProxy(Object* sender);
bool isTBoxLogic(Object* sender);
// The TBox logic's connected and enabled flags (false without the logic).
bool isTBoxConnected();
bool isTBoxEnabled();
// A manager that hears both joins the TBoxService proxy, then the TBox logic, and leaves both.
void listenToServiceAndTBox(class IEventListener* manager);
void stopListeningToServiceAndTBox(class IEventListener* manager);
// True when the event comes from the TBox logic, after handing its connection event (0) to the
// manager's onTBoxConnectStatus; the manager's own events come from the proxy.
template <class Manager>
bool takeTBoxEvent(Manager* manager, Object* sender, unsigned int eventId)
{
    if (!isTBoxLogic(sender)) {
        return false;
    }
    if (eventId == 0) {
        manager->onTBoxConnectStatus();
    }
    return true;
}

} // namespace Telematics
} // namespace Tavrel
