// The sample feature's service proxy and its registration name.
#include "features/control/xxx/CAbstSvcBaseXxx.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Xxx)
TAVREL_PROXY_DEFINE(Xxx)

} // namespace Tavrel
