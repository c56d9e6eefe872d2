// The simulated WIFI service.
#include "simulation/wifi/CImpSvcWIFI.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(WIFI)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(WIFI)

CImpSvcWIFI::CImpSvcWIFI() : m_bAvailable(false) {}

CImpSvcWIFI::~CImpSvcWIFI() {}

} // namespace Tavrel
