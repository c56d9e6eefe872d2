// The light navigation service's proxy and its registration name.
#include "features/control/navilight/CAbstSvcBaseNaviLight.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(NaviLight)
TAVREL_PROXY_DEFINE(NaviLight)

} // namespace Tavrel
