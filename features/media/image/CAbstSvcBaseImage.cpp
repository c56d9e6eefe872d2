// The image feature's service proxy and its registration name.
#include "features/media/image/CAbstSvcBaseImage.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Image)
TAVREL_PROXY_DEFINE(Image)

} // namespace Tavrel
