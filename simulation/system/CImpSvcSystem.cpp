// The simulated system settings service.
#include "simulation/system/CImpSvcSystem.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(System)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(System)

CImpSvcSystem::CImpSvcSystem() : m_bAvailable(false) {}

CImpSvcSystem::~CImpSvcSystem() {}

} // namespace Tavrel
