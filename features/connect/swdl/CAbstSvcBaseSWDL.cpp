// The software download feature's service proxy and its registration name.
#include "features/connect/swdl/CAbstSvcBaseSWDL.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(SWDL)
TAVREL_PROXY_DEFINE(SWDL)

} // namespace Tavrel
