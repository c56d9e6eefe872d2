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
} // namespace Tavrel
