// The telematics box's service proxy and its registration name.
#include "features/connect/tbox/CAbstSvcBaseTBox.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(TBox)
TAVREL_PROXY_DEFINE(TBox)

} // namespace Tavrel
