// CAbstSvcBaseDAB: the DAB radio's service proxy, expanded from its method table.
#pragma once

#include "features/tuner/dab/ISvcBaseDAB.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseDAB : public CBaseService {
    TAVREL_PROXY_DECLARE(DAB)
};

} // namespace Tavrel
