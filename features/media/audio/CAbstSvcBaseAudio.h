// CAbstSvcBaseAudio: the audio feature's service proxy, expanded from its table (imp_ virtual).
#pragma once

#include "features/media/audio/ISvcBaseAudio.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseAudio : public CBaseService {
    TAVREL_PROXY_DECLARE_VIRTUAL(Audio)
};

} // namespace Tavrel
