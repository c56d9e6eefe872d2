// The voice-recognition feature's method table and its service interface ISvcBaseVR.
#pragma once

#include "features/control/vr/VRRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). executeUserCommand is
// Manual: its imp_ is virtual (written in CAbstSvcBaseVR).
#define TAVREL_METHODS_VR(M, X)                                                                  \
    M(X, 0, startVR, None)                                                                        \
    M(X, 1, stopVR, None)                                                                         \
    M(X, 2, replyVRCommandResult, Inv(CData_Inv_replyVRCommandResult), const String&, const String&) \
    M(X, 3, executeUserCommand, Manual, const String&, const MapStringString&)

namespace Tavrel {

class ISvcBaseVR : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(VR)
};

} // namespace Tavrel
