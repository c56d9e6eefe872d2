// The HMI-state service's proxy and its registration name.
#include "features/control/hmistate/CAbstSvcBaseHMIState.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(HMIState)
TAVREL_PROXY_DEFINE(HMIState)

} // namespace Tavrel
