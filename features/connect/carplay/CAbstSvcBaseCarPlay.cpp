// The CarPlay feature's service proxy, its registration name and its records' destructors.
#include "features/connect/carplay/CAbstSvcBaseCarPlay.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(CarPlay)
TAVREL_PROXY_DEFINE(CarPlay)

CData_CarPlay_deviceInfo::~CData_CarPlay_deviceInfo() {}

} // namespace Tavrel
