// CAbstSvcBaseEngineeringMode: the engineering-mode settings service's proxy, expanded from its method table.
#pragma once

#include "features/control/engineeringmode/ISvcBaseEngineeringMode.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseEngineeringMode : public CBaseService {
    TAVREL_PROXY_DECLARE(EngineeringMode)
};

} // namespace Tavrel
