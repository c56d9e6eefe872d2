// The app manager's service proxy and its registration name.
#include "features/control/appmanager/CAbstSvcBaseAPPManager.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(APPManager)
TAVREL_PROXY_DEFINE(APPManager)

} // namespace Tavrel
