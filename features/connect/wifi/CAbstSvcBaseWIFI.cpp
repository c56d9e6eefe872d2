// The WIFI feature's service proxy, its registration name and its records' destructors.
#include "features/connect/wifi/CAbstSvcBaseWIFI.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(WIFI)
TAVREL_PROXY_DEFINE(WIFI)

CData_WIFIDeviceInfo::~CData_WIFIDeviceInfo() {}

} // namespace Tavrel
