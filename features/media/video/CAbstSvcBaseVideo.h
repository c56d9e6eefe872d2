// CAbstSvcBaseVideo: the video feature's service proxy, expanded from its table (imp_ virtual).
#pragma once

#include "features/media/video/ISvcBaseVideo.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseVideo : public CBaseService {
    TAVREL_PROXY_DECLARE_VIRTUAL(Video)
};

} // namespace Tavrel
