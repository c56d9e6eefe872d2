// CClusterSettingManager: the cluster's settings controller (keys "clu..."): takes answers 200,
// 202, 204 and change signal 1200 from the cluster proxy and raises 200 on the cluster logic
// with the record; resetFromFactory goes to the service.
#pragma once

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "features/framework/CSettingController.h"

namespace Tavrel {

class CClusterSettingManager : public CServiceSettingController<CAbstSvcBaseCluster> {
public:
    enum { EVENT_SETTING = 200 };

    CClusterSettingManager();
    virtual ~CClusterSettingManager();
    static CClusterSettingManager* createObject();

    // The service's resetFromFactory (caller id 0).
    void resetFromFactory();

    TAVREL_DECLARE_ALLOCATOR("CClusterSettingManager")
};

} // namespace Tavrel
