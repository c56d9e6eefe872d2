// CAbstSvcBaseAudioController: the audio controller's service proxy, expanded from its method
// table (setSurroundSoundOn travels under an id of its own).
#pragma once

#include "features/control/audiocontroller/ISvcBaseAudioController.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseAudioController : public CBaseService {
    TAVREL_PROXY_DECLARE(AudioController)
};

} // namespace Tavrel
