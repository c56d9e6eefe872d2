// The simulated vehicle settings service.
#include "simulation/vehicle/CImpSvcVehicle.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(Vehicle)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Vehicle)

CImpSvcVehicle::CImpSvcVehicle() : m_bAvailable(false) {}

CImpSvcVehicle::~CImpSvcVehicle() {}

} // namespace Tavrel
