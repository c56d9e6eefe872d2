// CAbstSvcBaseAMFM: the AM/FM tuner's service proxy, expanded from its method table.
#pragma once

#include "features/tuner/amfm/ISvcBaseAMFM.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseAMFM : public CBaseService {
    TAVREL_PROXY_DECLARE(AMFM)
};

} // namespace Tavrel
