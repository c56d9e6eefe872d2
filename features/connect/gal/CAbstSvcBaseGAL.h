// CAbstSvcBaseGAL: the GAL projection feature's service proxy; every id goes to the base.
#pragma once

#include "features/connect/gal/ISvcBaseGAL.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseGAL : public CBaseService {
    TAVREL_PROXY_DECLARE(GAL)
};

} // namespace Tavrel
