// The GAL projection feature's service interface ISvcBaseGAL: only the base operations.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// No feature method.
#define TAVREL_METHODS_GAL(M, X)

namespace Tavrel {

class ISvcBaseGAL : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(GAL)
};

} // namespace Tavrel
