// The app manager's method table and its service interface ISvcBaseAPPManager.
#pragma once

#include "features/control/appmanager/APPManagerRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). launchAPP and closeAPP
// send a copy of the caller's entry, which the framework frees after dispatch like every other
// record: the entry itself may be deleted before the queued call runs.
#define TAVREL_METHODS_APPManager(M, X)                 \
    M(X, 0, launchAPP, Copy(CDataAPP), CDataAPP*)        \
    M(X, 1, loadAPPList, None)                           \
    M(X, 2, closeAPP, Copy(CDataAPP), CDataAPP*)

namespace Tavrel {

// Registration name "Svc_APPManager". Every method takes a trailing caller id and returns the
// request id; a NULL application sends nothing (0).
class ISvcBaseAPPManager : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(APPManager)
};

} // namespace Tavrel
