// The system settings service's proxy and its registration name.
#include "features/control/system/CAbstSvcBaseSystem.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(System)
TAVREL_PROXY_DEFINE(System)

} // namespace Tavrel
