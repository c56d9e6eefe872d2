// The CarLife projection feature's service proxy and its registration name.
#include "features/connect/carlife/CAbstSvcBaseCarLife.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(CarLife)
TAVREL_PROXY_DEFINE(CarLife)

} // namespace Tavrel
