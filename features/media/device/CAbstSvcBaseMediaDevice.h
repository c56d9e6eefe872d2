// CAbstSvcBaseMediaDevice: the media-device feature's service proxy, expanded from its table.
#pragma once

#include "features/media/device/ISvcBaseMediaDevice.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseMediaDevice : public CBaseService {
    TAVREL_PROXY_DECLARE(MediaDevice)
};

} // namespace Tavrel
