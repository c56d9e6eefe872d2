// Driver assistance's service proxy and its registration name.
#include "features/control/adas/CAbstSvcBaseADAS.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(ADAS)
TAVREL_PROXY_DEFINE(ADAS)

} // namespace Tavrel
