// The CarBit phone link's service proxy and its registration name.
#include "features/connect/carbit/CAbstSvcBaseCarBit.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(CarBit)
TAVREL_PROXY_DEFINE(CarBit)

} // namespace Tavrel
