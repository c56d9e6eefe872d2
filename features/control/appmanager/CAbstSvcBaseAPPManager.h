// CAbstSvcBaseAPPManager: the app manager's service proxy, expanded from its method table.
#pragma once

#include "features/control/appmanager/ISvcBaseAPPManager.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseAPPManager : public CBaseService {
    TAVREL_PROXY_DECLARE(APPManager)
};

} // namespace Tavrel
