// The ICS feature's service proxy and its registration name.
#include "features/control/ics/CAbstSvcBaseICS.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(ICS)
TAVREL_PROXY_DEFINE(ICS)

} // namespace Tavrel
