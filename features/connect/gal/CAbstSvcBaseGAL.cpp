// The GAL projection feature's service proxy and its registration name.
#include "features/connect/gal/CAbstSvcBaseGAL.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(GAL)
TAVREL_PROXY_DEFINE(GAL)

} // namespace Tavrel
