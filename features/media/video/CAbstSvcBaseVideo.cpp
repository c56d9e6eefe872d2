// The video feature's service proxy and its registration name.
#include "features/media/video/CAbstSvcBaseVideo.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Video)
TAVREL_PROXY_DEFINE(Video)

} // namespace Tavrel
