// The simulated input-method service.
#include "simulation/ime/CImpSvcIME.h"

#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Accepts keyboard requests and leaves only a debug log line behind. No signal or response goes to
// a proxy, and the shown or hidden state is not remembered between calls.
TAVREL_IMPSVC_DEFINE(IME)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(IME)

CImpSvcIME::CImpSvcIME() : m_bAvailable(false) {}

CImpSvcIME::~CImpSvcIME() {}

unsigned int CImpSvcIME::showKeyboard(EIMEKeyboardType type, unsigned int callerId)
{
    CLog::debug2(L"HMIApp", L"CImpSvcIME::showKeyboard: %u, %u", static_cast<unsigned int>(type), callerId);
    return 0;
}

unsigned int CImpSvcIME::hideKeyboard(unsigned int callerId)
{
    CLog::debug2(L"HMIApp", L"CImpSvcIME::hideKeyboard: %u", callerId);
    return 0;
}

} // namespace Tavrel
