// CAbstSvcBaseCarLife: the CarLife projection feature's service proxy; every id goes to the base.
#pragma once

#include "features/connect/carlife/ISvcBaseCarLife.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseCarLife : public CBaseService {
    TAVREL_PROXY_DECLARE(CarLife)
};

} // namespace Tavrel
