// The ICS feature's (empty) method table and its service interface ISvcBaseICS: only the
// operations of IBaseService; the HMI never calls the ICS service.
#pragma once

#include "features/control/ics/ICSRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

#define TAVREL_METHODS_ICS(M, X)

namespace Tavrel {

class ISvcBaseICS : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(ICS)
};

} // namespace Tavrel
