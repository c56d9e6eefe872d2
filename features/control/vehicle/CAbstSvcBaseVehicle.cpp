// The vehicle settings service's proxy and its registration name.
#include "features/control/vehicle/CAbstSvcBaseVehicle.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Vehicle)
TAVREL_PROXY_DEFINE(Vehicle)

} // namespace Tavrel
