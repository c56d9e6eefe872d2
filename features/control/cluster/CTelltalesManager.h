// CTelltalesManager: every telltale the cluster service reported, by id, and the one that
// changed last (the active one); raises 600 on the cluster logic for each telltale signal that
// changed a telltale or made another one active.
#pragma once

#include "containers/Map.h"
#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CTelltalesManager : public CClusterManager {
public:
    enum { EVENT_TELLTALE = 600 };

    CTelltalesManager();
    virtual ~CTelltalesManager();
    static CTelltalesManager* createObject() { return new CTelltalesManager(); }

    int getTelltaleSize() const { return static_cast<int>(m_mapTelltale.getCount()); }
    // NULL when there is none of that id.
    CData_Cluster_Telltale* getTelltaleByID(unsigned int id);
    // In ascending id order; NULL past the count.
    CData_Cluster_Telltale* getTelltaleByIndex(unsigned int index);
    CData_Cluster_Telltale* getActiveTelltale() { return getTelltaleByID(m_uiActiveTelltaleID); }
    // To the service (caller id 0); the list is not changed.
    void notifyTelltaleShownSuccess(unsigned int id);
    void notifyTelltaleShownFailure(unsigned int id);

    // Signal 1600 from the cluster proxy; anything else is ignored.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    // A NULL record is ignored.
    void onSigTelltale(Object* record);
    // Stops hearing the proxy, deletes every telltale and makes the active id 0.
    void unInitialize();

    unsigned int m_uiActiveTelltaleID;
    Map<unsigned int, CData_Cluster_Telltale, tagNumCompare<unsigned int>> m_mapTelltale; // owning

    TAVREL_DECLARE_ALLOCATOR("CTelltalesManager")
};

} // namespace Tavrel
