// CAbstSvcBaseDLNA: the DLNA feature's service proxy, expanded from its method table.
#pragma once

#include "features/connect/dlna/ISvcBaseDLNA.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseDLNA : public CBaseService {
    TAVREL_PROXY_DECLARE(DLNA)
};

} // namespace Tavrel
