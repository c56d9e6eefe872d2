// CAbstSvcBaseHMIState: the HMI-state service's proxy, expanded from its method table.
#pragma once

#include "features/control/hmistate/ISvcBaseHMIState.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseHMIState : public CBaseService {
    TAVREL_PROXY_DECLARE(HMIState)
};

} // namespace Tavrel
