// CAbstSvcBaseADAS: driver assistance's service proxy, expanded from its method table.
#pragma once

#include "features/control/adas/ISvcBaseADAS.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseADAS : public CBaseService {
    TAVREL_PROXY_DECLARE(ADAS)
};

} // namespace Tavrel
