// CAbstSvcBaseTBox: the telematics box's service proxy, expanded from its method table, with
// virtual imp_ forms.
#pragma once

#include "features/connect/tbox/ISvcBaseTBox.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseTBox : public CBaseService {
    TAVREL_PROXY_DECLARE_VIRTUAL(TBox)
};

} // namespace Tavrel
