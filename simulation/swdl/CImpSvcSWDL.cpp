// The simulated software download service.
#include "simulation/swdl/CImpSvcSWDL.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(SWDL)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(SWDL)

CImpSvcSWDL::CImpSvcSWDL() : m_bAvailable(false) {}

CImpSvcSWDL::~CImpSvcSWDL() {}

} // namespace Tavrel
