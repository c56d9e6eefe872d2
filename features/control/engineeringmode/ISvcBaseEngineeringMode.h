// The engineering-mode settings service's method table and its service interface ISvcBaseEngineeringMode.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/framework/SettingRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_EngineeringMode(M, X) TAVREL_SETTING_SERVICE_METHODS(M, X)

namespace Tavrel {

class ISvcBaseEngineeringMode : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(EngineeringMode)
};

} // namespace Tavrel
