// The vehicle settings service's method table and its service interface ISvcBaseVehicle.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/framework/SettingRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_Vehicle(M, X) TAVREL_SETTING_SERVICE_METHODS(M, X)

namespace Tavrel {

class ISvcBaseVehicle : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Vehicle)
};

} // namespace Tavrel
