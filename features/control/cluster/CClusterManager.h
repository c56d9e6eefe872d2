// CClusterManager: what the cluster logic's managers share: an Object that hears the cluster
// proxy between initialize and unInitialize and raises the cluster logic's events.
#pragma once

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only.
class CClusterManager : public Object, public IEventListener {
public:
    CClusterManager() {}
    virtual ~CClusterManager() {}

    // Adds / removes the listener on the cluster proxy.
    void initialize();
    void unInitialize();

protected:
    // Raises the event on the cluster logic, payload NULL; nothing while there is no logic.
    static void raise(unsigned int eventId);
    // True for the cluster proxy.
    static bool fromProxy(Object* sender);

private:
    CClusterManager(const CClusterManager&);
    CClusterManager& operator=(const CClusterManager&);
};

} // namespace Tavrel
