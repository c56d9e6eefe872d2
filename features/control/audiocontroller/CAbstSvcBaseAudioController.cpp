// The audio controller's service proxy and its registration name.
#include "features/control/audiocontroller/CAbstSvcBaseAudioController.h"

namespace Tavrel {

TAVREL_DEFINE_SERVICE_NAME(AudioController)
TAVREL_PROXY_DEFINE(AudioController)

} // namespace Tavrel
