// The HMI-state service's records: the power mode, the argument record of requestPowerMode
// built by the proxy, and the power-mode signal built by the simulated service.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// A power mode of the head unit; what each value means is the service's matter, the system
// only stores, compares and forwards it.
enum EHMIStatePowerMode : unsigned int {};

// The arguments of requestPowerMode, in order; allocated under "CBaseData".
class CData_Inv_requestPowerMode : public CBaseData {
public:
    CData_Inv_requestPowerMode() : m_ePowerMode(static_cast<EHMIStatePowerMode>(0)), m_strText() {}
    virtual ~CData_Inv_requestPowerMode() {}

    EHMIStatePowerMode m_ePowerMode;
    String m_strText;

    TAVREL_INV_FIELDS(m_ePowerMode, m_strText)
};

// Signal 1000: the power mode, as an unsigned number.
class CData_Sig_powerMode : public CBaseData {
public:
    CData_Sig_powerMode() : m_uiPowerMode(0) {}
    explicit CData_Sig_powerMode(unsigned int mode) : m_uiPowerMode(mode) {}
    virtual ~CData_Sig_powerMode() {}

    unsigned int m_uiPowerMode;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_powerMode")
};

} // namespace Tavrel
