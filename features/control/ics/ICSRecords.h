// The ICS feature's record: the hard-key signal its simulated service builds and its logic reads.
#pragma once

#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// ICS signal 1000: a key code and a key status, both the ICS service's values. Allocated under
// "CBaseData".
class CData_Sig_hardKey : public CBaseData {
public:
    CData_Sig_hardKey() : m_uiKeyCode(0), m_iKeyStatus(0) {}
    CData_Sig_hardKey(unsigned int keyCode, int keyStatus) : m_uiKeyCode(keyCode), m_iKeyStatus(keyStatus) {}
    virtual ~CData_Sig_hardKey() {}

    unsigned int m_uiKeyCode;
    int m_iKeyStatus;
};

} // namespace Tavrel
