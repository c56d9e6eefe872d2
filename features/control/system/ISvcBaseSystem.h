// The system settings service's method table and its service interface ISvcBaseSystem.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/framework/SettingRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_System(M, X) TAVREL_SETTING_SERVICE_METHODS(M, X)

namespace Tavrel {

class ISvcBaseSystem : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(System)
};

} // namespace Tavrel
