// The media-device feature's service proxy and its registration name.
#include "features/media/device/CAbstSvcBaseMediaDevice.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(MediaDevice)
TAVREL_PROXY_DEFINE(MediaDevice)

} // namespace Tavrel
