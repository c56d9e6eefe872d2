// The diagnostic feature's method table and its service interface ISvcBaseDiagnostic.
#pragma once

#include "features/control/diagnostic/DiagnosticRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). replyDiagResult is
// Manual: its imp_ is virtual (written in CAbstSvcBaseDiagnostic).
#define TAVREL_METHODS_Diagnostic(M, X) \
    M(X, 0, replyDiagResult, Manual, const String&, const String&)

namespace Tavrel {

class ISvcBaseDiagnostic : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Diagnostic)
};

} // namespace Tavrel
