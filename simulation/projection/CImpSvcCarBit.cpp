// The simulated CarBit projection service.
#include "simulation/projection/CImpSvcCarBit.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(CarBit)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(CarBit)

CImpSvcCarBit::CImpSvcCarBit() : m_bAvailable(false) {}

CImpSvcCarBit::~CImpSvcCarBit() {}

} // namespace Tavrel
