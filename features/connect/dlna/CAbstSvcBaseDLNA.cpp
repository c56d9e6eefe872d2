// The DLNA feature's service proxy and its registration name.
#include "features/connect/dlna/CAbstSvcBaseDLNA.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(DLNA)
TAVREL_PROXY_DEFINE(DLNA)

} // namespace Tavrel
