// The simulated engineering-mode settings service.
#include "simulation/engineeringmode/CImpSvcEngineeringMode.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(EngineeringMode)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(EngineeringMode)

CImpSvcEngineeringMode::CImpSvcEngineeringMode() : m_bAvailable(false) {}

CImpSvcEngineeringMode::~CImpSvcEngineeringMode() {}

} // namespace Tavrel
