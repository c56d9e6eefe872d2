// CAbstSvcBaseCluster: the cluster service's proxy, expanded from its method table.
#pragma once

#include "features/control/cluster/ISvcBaseCluster.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseCluster : public CBaseService {
    TAVREL_PROXY_DECLARE(Cluster)
};

} // namespace Tavrel
