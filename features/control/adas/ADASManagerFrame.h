// What every driver-assistance manager shares: listening on the driver-assistance proxy, telling
// its events from others, reaching the service object, and raising the logic's events.
#pragma once

#include "features/control/adas/CAbstSvcBaseADAS.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {
namespace ADASFrame {

// The manager starts or stops hearing the proxy (nothing when there is none).
void startListening(IEventListener* manager);
void stopListening(IEventListener* manager);
// True when sender is the driver-assistance proxy.
bool isFromProxy(Object* sender);
// The service object, NULL when none (a call then sends nothing and returns 0).
ISvcBaseADAS* service();
// Raises the event on the driver-assistance logic, without payload or with a Metatype<bool>
// that lives on the stack during the dispatch. Nothing when there is no logic.
void raise(unsigned int id);
void raise(unsigned int id, bool value);

} // namespace ADASFrame
} // namespace Tavrel

// One operation of a manager: the service method with caller id 0, returning its request id.
#define TAVREL_ADAS_CALL(call) \
    (::Tavrel::ADASFrame::service() != NULL ? ::Tavrel::ADASFrame::service()->call : 0u)
