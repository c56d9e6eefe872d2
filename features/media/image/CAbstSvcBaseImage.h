// CAbstSvcBaseImage: the image feature's service proxy, expanded from its table (imp_ virtual).
#pragma once

#include "features/media/image/ISvcBaseImage.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseImage : public CBaseService {
    TAVREL_PROXY_DECLARE_VIRTUAL(Image)
};

} // namespace Tavrel
