// CAbstSvcBaseSystem: the system settings service's proxy, expanded from its method table.
#pragma once

#include "features/control/system/ISvcBaseSystem.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseSystem : public CBaseService {
    TAVREL_PROXY_DECLARE(System)
};

} // namespace Tavrel
