// CAbstSvcBaseNaviLight: the light navigation service's proxy, expanded from its method table.
#pragma once

#include "features/control/navilight/ISvcBaseNaviLight.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseNaviLight : public CBaseService {
    TAVREL_PROXY_DECLARE(NaviLight)
};

} // namespace Tavrel
