// The DLNA feature's method table and its service interface ISvcBaseDLNA.
#pragma once

#include "features/connect/dlna/DLNARecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...).
#define TAVREL_METHODS_DLNA(M, X)                 \
    M(X, 0, enableDLNA, None)                      \
    M(X, 1, disableDLNA, None)                     \
    M(X, 2, setFriendName, Str, const String&)

namespace Tavrel {

class ISvcBaseDLNA : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(DLNA)
};

} // namespace Tavrel
