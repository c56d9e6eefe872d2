// The out-of-line helpers of the feature-module pattern: error word, listening on the proxy, the
// error of a call without a service object.
#include "features/framework/FeaturePattern.h"

#include <string>

namespace Tavrel {
namespace Pattern {

bool hasError(Object* record)
{
    CBaseData* data = record != NULL ? record->asBaseData() : NULL;
    return data != NULL && data->getErrorCode() != 0;
}

void logNoService(const char* function, const char* call)
{
    // "unsigned int Tavrel::CLogicBaseX::method(unsigned int)" gives "CLogicBaseX::method".
    std::string name(function);
    name = name.substr(0, name.find('('));
    name = name.substr(name.rfind(' ') + 1);
    if (name.compare(0, 8, "Tavrel::") == 0) {
        name = name.substr(8);
    }
    CLog::error2(L"Tavrel", L"%ls: no service object, %ls not sent", String::convertFromMBCS(name.c_str()).getBuffer(),
                 String::convertFromMBCS(call).getBuffer());
}

bool startListening(CBaseLogic* logic, CBaseService* proxy)
{
    if (!logic->CBaseLogic::initialize()) {
        return false;
    }
    addListener(proxy, static_cast<IEventListener*>(logic));
    return true;
}

void stopListening(CBaseLogic* logic, CBaseService* proxy)
{
    removeListener(proxy, static_cast<IEventListener*>(logic));
    logic->CBaseLogic::unInitialize();
}

} // namespace Pattern
} // namespace Tavrel
