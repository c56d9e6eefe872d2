// The HMI-state service's method table and its interface ISvcBaseHMIState ("Svc_HMIState").
#pragma once

#include "features/control/hmistate/HMIStateRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...)
#define TAVREL_METHODS_HMIState(M, X)  \
    M(X, 0, getPowerMode, None)         \
    M(X, 1, requestPowerMode, Inv(CData_Inv_requestPowerMode), EHMIStatePowerMode, const String&)

namespace Tavrel {

class ISvcBaseHMIState : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(HMIState)
};

} // namespace Tavrel
