// CAbstSvcBaseBTPhone: the Bluetooth phone's service proxy, expanded from its method table.
#pragma once

#include "features/connect/bluetoothphone/ISvcBaseBTPhone.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseBTPhone : public CBaseService {
    TAVREL_PROXY_DECLARE(BTPhone)
};

} // namespace Tavrel
