// The software download feature's method table and its service interface ISvcBaseSWDL.
#pragma once

#include "features/connect/swdl/SWDLRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...); packages are named.
#define TAVREL_METHODS_SWDL(M, X)                                                               \
    M(X, 0, setAutoCheck, Inv(CData_Inv_SWDL_setAutoCheck), ESWDLAutoAction, unsigned int)       \
    M(X, 1, getAutoCheck, None)                                                                  \
    M(X, 2, setAutoDownload, Inv(CData_SWDL_AutoDownload), ESWDLAutoAction, unsigned int)        \
    M(X, 3, getAutoDownload, None)                                                               \
    M(X, 4, checkPackage, None)                                                                  \
    M(X, 5, startDownload, Str, const String&)                                                   \
    M(X, 6, postponeDownload, Str, const String&)                                                \
    M(X, 7, cancelDownload, Str, const String&)                                                  \
    M(X, 8, startInstall, Str, const String&)                                                    \
    M(X, 9, postponeInstall, Str, const String&)                                                 \
    M(X, 10, declineInstall, Str, const String&)                                                 \
    M(X, 11, checkInstallStatus, None)                                                           \
    M(X, 12, cancelInstall, None)

namespace Tavrel {

// Gives the logic its typed way to reach the update service, built from the method table above.
// Settings travel as small argument records, package requests carry just the package name, and the
// others take nothing but the caller id. Results do not come back from the call: the logic
// receives them later as events. The ids of the two getters, 1 and 3, are also the ids of their
// response events in TAVREL_EVENTS_SWDL, so renumbering a getter means changing that table too.
class ISvcBaseSWDL : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(SWDL)
};

} // namespace Tavrel
