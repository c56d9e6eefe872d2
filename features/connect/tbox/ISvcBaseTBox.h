// The telematics box's method table and its service interface ISvcBaseTBox.
#pragma once

#include "features/connect/tbox/TBoxRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...); the ids are not the
// positions. The requested enable flag travels boxed.
#define TAVREL_METHODS_TBox(M, X)                         \
    M(X, 3, setTBoxEnableStatus, Value(bool), bool)       \
    M(X, 4, getTBoxEnableStatus, None)                    \
    M(X, 0, getTBoxConnectStatus, None)                   \
    M(X, 5, getTBoxLoginStatus, None)                     \
    M(X, 6, getTBoxConfigStatus, None)                    \
    M(X, 1, getTBoxVersionInfo, None)                     \
    M(X, 2, getSIMStatus, None)                           \
    M(X, 7, getTrafficDataSummary, None)

namespace Tavrel {

class ISvcBaseTBox : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(TBox)
};

} // namespace Tavrel
