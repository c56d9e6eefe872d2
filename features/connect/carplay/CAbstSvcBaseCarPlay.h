// CAbstSvcBaseCarPlay: the CarPlay feature's service proxy, expanded from its method table.
#pragma once

#include "features/connect/carplay/ISvcBaseCarPlay.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseCarPlay : public CBaseService {
    TAVREL_PROXY_DECLARE(CarPlay)
};

} // namespace Tavrel
