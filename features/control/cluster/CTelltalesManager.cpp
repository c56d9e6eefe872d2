// The cluster's telltales manager.
#include "features/control/cluster/CTelltalesManager.h"

namespace Tavrel {

// The map is created owning, so it deletes the telltales put in it. Active id 0 is the state
// before the first signal.
CTelltalesManager::CTelltalesManager() : m_uiActiveTelltaleID(0), m_mapTelltale(true) {}

CTelltalesManager::~CTelltalesManager() {}

CData_Cluster_Telltale* CTelltalesManager::getTelltaleByID(unsigned int id)
{
    return m_mapTelltale.getValueByKey(id);
}

CData_Cluster_Telltale* CTelltalesManager::getTelltaleByIndex(unsigned int index)
{
    // The count is checked first, so an index past the end gives NULL without reaching the map.
    return index < m_mapTelltale.getCount() ? m_mapTelltale.getValueByIndex(index) : NULL;
}

void CTelltalesManager::notifyTelltaleShownSuccess(unsigned int id)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyTelltaleShownSuccess(id, 0));
}

void CTelltalesManager::notifyTelltaleShownFailure(unsigned int id)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyTelltaleShownFailure(id, 0));
}

void CTelltalesManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (fromProxy(sender) && id == 1600) {
        onSigTelltale(data);
    }
}

// Re-sending an unchanged telltale that is not the active one makes it active and raises 600.
void CTelltalesManager::onSigTelltale(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_Telltale& in = static_cast<CData_Sig_Cluster_telltale*>(record)->m_objInfo;
    CData_Cluster_Telltale* kept = m_mapTelltale.getValueByKey(in.m_uiID);
    if (kept != NULL) {
        // Both tests are needed. With telltale 7 kept and 9 active, an unchanged 7 passes this
        // line, becomes active and raises the event; a second identical 7 stops here.
        if (m_uiActiveTelltaleID == in.m_uiID && *kept == in) {
            return;
        }
        *kept = in;
    } else {
        kept = new CData_Cluster_Telltale(in); // owned by the map from here on
        // A telltale the map refuses is deleted here because nobody else owns it. Its id still
        // becomes active, so getActiveTelltale then returns NULL and listeners must allow for
        // that.
        if (kept != NULL && !m_mapTelltale.addItem(in.m_uiID, kept)) {
            delete kept;
        }
    }
    m_uiActiveTelltaleID = in.m_uiID;
    raise(EVENT_TELLTALE);
}

void CTelltalesManager::unInitialize()
{
    CClusterManager::unInitialize();
    m_mapTelltale.clear();
    m_uiActiveTelltaleID = 0;
}

} // namespace Tavrel
