// CWarningsManager: the current warnings in ascending priority (equal priorities in arrival
// order; the last one is topmost) and the one that changed last (the active one); raises 700
// on the cluster logic when a warning signal stored, changed or removed a warning. Reports to
// the service when a warning was shown, could not be shown or was cancelled.
#pragma once

#include "containers/Array.h"
#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CWarningsManager : public CClusterManager {
public:
    enum { EVENT_WARNING = 700 };

    CWarningsManager();
    virtual ~CWarningsManager();
    static CWarningsManager* createObject() { return new CWarningsManager(); }

    int getWarningSize() const { return static_cast<int>(m_aryWarning.getCount()); }
    // Position 0 is the lowest priority; NULL past the count.
    CData_Cluster_Warning* getWarningByIndex(unsigned int index) const;
    // The first of that id from position 0; NULL when none.
    CData_Cluster_Warning* getWarningByID(unsigned int id) const;
    CData_Cluster_Warning* getActiveWarning() const { return getWarningByID(m_uiActiveWarningID); }
    // The last warning; NULL when there is none.
    CData_Cluster_Warning* getTopmostWarning() const;
    // Removals raise no event.
    void removeWarningByID(unsigned int id);
    void removeWarning(CData_Cluster_Warning* warning);
    // Deletes every warning and frees the storage; the active id stays.
    void clearAllWarning();
    // To the service (caller id 0). Failure and cancel remove the warning first.
    void notifyWarningShownSuccess(unsigned int id);
    void notifyWarningShownFailure(unsigned int id);
    void cancelWarning(unsigned int id);

    // Signal 1700 from the cluster proxy; anything else is ignored.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    // A NULL record is ignored.
    void onSigWarning(Object* record);
    // Stops hearing the proxy, deletes every warning and makes the active id 0.
    void unInitialize();

    unsigned int m_uiActiveWarningID;
    Array<CData_Cluster_Warning> m_aryWarning; // owning, ascending priority

    TAVREL_DECLARE_ALLOCATOR("CWarningsManager")

private:
    // Stable ascending order by priority (unsigned), as a bubble sort that swaps only when the
    // earlier priority is strictly greater.
    void sortWarnings();
};

} // namespace Tavrel
