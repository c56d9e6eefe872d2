// CAbstSvcBaseCarBit: the CarBit phone link's service proxy, expanded from its method table.
#pragma once

#include "features/connect/carbit/ISvcBaseCarBit.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseCarBit : public CBaseService {
    TAVREL_PROXY_DECLARE(CarBit)
};

} // namespace Tavrel
