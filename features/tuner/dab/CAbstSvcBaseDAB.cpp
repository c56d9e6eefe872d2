// The DAB radio's service proxy and its registration name.
#include "features/tuner/dab/CAbstSvcBaseDAB.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(DAB)
TAVREL_PROXY_DEFINE(DAB)

} // namespace Tavrel
