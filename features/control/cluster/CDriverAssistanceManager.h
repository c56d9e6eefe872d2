// CDriverAssistanceManager: the cluster's driver-assistance manager: it hears the proxy and
// does nothing with what it hears.
#pragma once

#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CDriverAssistanceManager : public CClusterManager {
public:
    CDriverAssistanceManager() {}
    virtual ~CDriverAssistanceManager() {}
    static CDriverAssistanceManager* createObject() { return new CDriverAssistanceManager(); }

    virtual void onDispatchEvent(Object*, unsigned int, Object*) override {}

    TAVREL_DECLARE_ALLOCATOR("CDriverAssistanceManager")
};

} // namespace Tavrel
