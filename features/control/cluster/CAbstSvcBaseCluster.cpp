// The cluster service's proxy and its registration name.
#include "features/control/cluster/CAbstSvcBaseCluster.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Cluster)
TAVREL_PROXY_DEFINE(Cluster)

} // namespace Tavrel
