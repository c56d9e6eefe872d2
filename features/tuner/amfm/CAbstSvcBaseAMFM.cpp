// The AM/FM tuner's service proxy and its registration name.
#include "features/tuner/amfm/CAbstSvcBaseAMFM.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(AMFM)
TAVREL_PROXY_DEFINE(AMFM)

} // namespace Tavrel
