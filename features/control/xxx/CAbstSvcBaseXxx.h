// CAbstSvcBaseXxx: the sample feature's service proxy, expanded from its method table.
#pragma once

#include "features/control/xxx/ISvcBaseXxx.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseXxx : public CBaseService {
    TAVREL_PROXY_DECLARE(Xxx)
};

} // namespace Tavrel
