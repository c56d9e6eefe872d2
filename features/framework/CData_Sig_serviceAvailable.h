// CData_Sig_serviceAvailable: the record of every proxy's availability event (0xFFFFFFFE),
// shared by the host (after connect) and the simulated services that announce themselves.
#pragma once

#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The id of the availability event on a proxy (-2 as a signed number).
static const unsigned int EVENT_ID_SERVICE_AVAILABLE = 0xFFFFFFFEu;

// Allocated under "CBaseData" (no allocation operator of its own).
class CData_Sig_serviceAvailable : public CBaseData {
public:
    CData_Sig_serviceAvailable() : m_bAvailable(false) {}
    explicit CData_Sig_serviceAvailable(bool available) : m_bAvailable(available) {}
    virtual ~CData_Sig_serviceAvailable() {}

    bool m_bAvailable;
};

} // namespace Tavrel
