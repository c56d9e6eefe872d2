// The audio feature's service proxy and its registration name.
#include "features/media/audio/CAbstSvcBaseAudio.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(Audio)
TAVREL_PROXY_DEFINE(Audio)

} // namespace Tavrel
