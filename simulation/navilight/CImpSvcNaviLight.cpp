// The simulated light navigation service.
#include "simulation/navilight/CImpSvcNaviLight.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(NaviLight)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(NaviLight)

CImpSvcNaviLight::CImpSvcNaviLight() : m_bAvailable(false) {}

CImpSvcNaviLight::~CImpSvcNaviLight() {}

} // namespace Tavrel
