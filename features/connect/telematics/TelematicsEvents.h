// What the telematics managers share: raising an event on the telematics logic and telling
// their two senders apart.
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
// Adds the listener to / removes it from the TBox logic, when there is one.
void listenToTBox(class IEventListener* listener);
void stopListeningToTBox(class IEventListener* listener);

} // namespace Telematics
} // namespace Tavrel
