// CAbstSvcBaseWIFI: the WIFI feature's service proxy, expanded from its method table.
#pragma once

#include "features/connect/wifi/ISvcBaseWIFI.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseWIFI : public CBaseService {
    TAVREL_PROXY_DECLARE(WIFI)
};

} // namespace Tavrel
