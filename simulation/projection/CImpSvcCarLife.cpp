// The simulated CarLife projection service.
#include "simulation/projection/CImpSvcCarLife.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(CarLife)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(CarLife)

CImpSvcCarLife::CImpSvcCarLife() : m_bAvailable(false) {}

CImpSvcCarLife::~CImpSvcCarLife() {}

} // namespace Tavrel
