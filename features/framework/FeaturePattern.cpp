// The out-of-line helpers of the feature-module pattern: error word, listening on the proxy.
#include "features/framework/FeaturePattern.h"

namespace Tavrel {
namespace Pattern {

bool hasError(Object* record)
{
    CBaseData* data = record != NULL ? record->asBaseData() : NULL;
    return data != NULL && data->getErrorCode() != 0;
}

bool startListening(CBaseLogic* logic, CBaseService* proxy)
{
    if (!logic->CBaseLogic::initialize()) {
        return false;
    }
    proxy->addEventListener(static_cast<IEventListener*>(logic));
    return true;
}

void stopListening(CBaseLogic* logic, CBaseService* proxy)
{
    proxy->removeEventListener(static_cast<IEventListener*>(logic));
    logic->CBaseLogic::unInitialize();
}

} // namespace Pattern
} // namespace Tavrel
