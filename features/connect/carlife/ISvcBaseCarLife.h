// The CarLife projection feature's service interface ISvcBaseCarLife: only the base operations.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// No feature method.
#define TAVREL_METHODS_CarLife(M, X)

namespace Tavrel {

class ISvcBaseCarLife : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(CarLife)
};

} // namespace Tavrel
