// CAbstSvcBaseSWDL: the software download feature's service proxy, expanded from its table.
#pragma once

#include "features/connect/swdl/ISvcBaseSWDL.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseSWDL : public CBaseService {
    TAVREL_PROXY_DECLARE(SWDL)
};

} // namespace Tavrel
