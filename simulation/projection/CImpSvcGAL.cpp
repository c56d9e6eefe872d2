// The simulated GAL projection service.
#include "simulation/projection/CImpSvcGAL.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(GAL)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(GAL)

CImpSvcGAL::CImpSvcGAL() : m_bAvailable(false) {}

CImpSvcGAL::~CImpSvcGAL() {}

} // namespace Tavrel
