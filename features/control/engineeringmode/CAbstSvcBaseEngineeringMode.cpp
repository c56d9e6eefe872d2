// The engineering-mode settings service's proxy and its registration name.
#include "features/control/engineeringmode/CAbstSvcBaseEngineeringMode.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(EngineeringMode)
TAVREL_PROXY_DEFINE(EngineeringMode)

} // namespace Tavrel
