// The simulated CarPlay projection service.
#include "simulation/projection/CImpSvcCarPlay.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(CarPlay)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(CarPlay)

CImpSvcCarPlay::CImpSvcCarPlay() : m_bAvailable(false) {}

CImpSvcCarPlay::~CImpSvcCarPlay() {}

} // namespace Tavrel
