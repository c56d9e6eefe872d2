// The sample feature's method table and its service interface ISvcBaseXxx.
#pragma once

#include "features/control/xxx/XxxRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...)
#define TAVREL_METHODS_Xxx(M, X)                           \
    M(X, 0, funcA, Inv(CData_Inv_Xxx_funcA), int, int)      \
    M(X, 1, funcB, Copy(CData_Xxx_ParamName), const CData_Xxx_ParamName&)

namespace Tavrel {

class ISvcBaseXxx : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Xxx)
};

} // namespace Tavrel
