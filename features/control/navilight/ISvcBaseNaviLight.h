// The light navigation feature's method table and its service interface ISvcBaseNaviLight.
#pragma once

#include "features/control/navilight/NaviLightRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
// setNaviWindow sends a copy of the window; a NULL window sends nothing.
#define TAVREL_METHODS_NaviLight(M, X)                                    \
    M(X, 0, requestCurrentArea, None)                                     \
    M(X, 1, launchNavi, None)                                             \
    M(X, 2, wakeupNavi, None)                                             \
    M(X, 3, setDestionation, Str, const String&)                          \
    M(X, 4, setNaviWindow, Copy(CData_NaviWindow), CData_NaviWindow*)     \
    M(X, 5, requestNaviStopRender, None)

namespace Tavrel {

class ISvcBaseNaviLight : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(NaviLight)
};

} // namespace Tavrel
