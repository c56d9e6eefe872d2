// CAbstSvcBaseICS: the ICS feature's service proxy; without methods, it hands every invocation
// to CBaseService::onDispatchServiceMethod.
#pragma once

#include "features/control/ics/ISvcBaseICS.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseICS : public CBaseService {
    TAVREL_PROXY_DECLARE(ICS)
};

} // namespace Tavrel
