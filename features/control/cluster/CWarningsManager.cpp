// The cluster's warnings manager.
#include "features/control/cluster/CWarningsManager.h"

namespace Tavrel {

CWarningsManager::CWarningsManager() : m_uiActiveWarningID(0), m_aryWarning(true) {}

CWarningsManager::~CWarningsManager() {}

CData_Cluster_Warning* CWarningsManager::getWarningByIndex(unsigned int index) const
{
    return m_aryWarning.getItem(index);
}

CData_Cluster_Warning* CWarningsManager::getWarningByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryWarning.getCount(); ++i) {
        CData_Cluster_Warning* warning = m_aryWarning.getItem(i);
        if (warning != NULL && warning->m_uiID == id) {
            return warning;
        }
    }
    return NULL;
}

CData_Cluster_Warning* CWarningsManager::getTopmostWarning() const
{
    unsigned int count = m_aryWarning.getCount();
    return count != 0 ? m_aryWarning.getItem(count - 1) : NULL;
}

void CWarningsManager::removeWarningByID(unsigned int id)
{
    removeWarning(getWarningByID(id));
}

void CWarningsManager::removeWarning(CData_Cluster_Warning* warning)
{
    if (warning != NULL) {
        m_aryWarning.deleteItem(warning); // nothing when it is not in the list
    }
}

void CWarningsManager::clearAllWarning()
{
    m_aryWarning.clear();
}

void CWarningsManager::notifyWarningShownSuccess(unsigned int id)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyWarningShownSuccess(id, 0));
}

void CWarningsManager::notifyWarningShownFailure(unsigned int id)
{
    removeWarningByID(id);
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, notifyWarningShownFailure(id, 0));
}

void CWarningsManager::cancelWarning(unsigned int id)
{
    removeWarningByID(id);
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, cancelWarning(id, 0));
}

void CWarningsManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (fromProxy(sender) && id == 1700) {
        onSigWarning(data);
    }
}

void CWarningsManager::onSigWarning(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_Warning& in = static_cast<CData_Sig_Cluster_warning*>(record)->m_objInfo;
    CData_Cluster_Warning* kept = getWarningByID(in.m_uiID);
    if (kept != NULL) {
        if (m_uiActiveWarningID == in.m_uiID && *kept == in) {
            return;
        }
        if (in.m_bOn) {
            *kept = in;
            m_uiActiveWarningID = in.m_uiID;
        } else {
            m_aryWarning.deleteItem(kept);
            m_uiActiveWarningID = 0;
        }
    } else {
        if (!in.m_bOn) {
            return;
        }
        CData_Cluster_Warning* added = new CData_Cluster_Warning(in);
        m_uiActiveWarningID = in.m_uiID;
        if (added != NULL && !m_aryWarning.addItem(added)) {
            delete added; // the list cannot grow: dropped, and the event still comes
        }
    }
    sortWarnings();
    raise(EVENT_WARNING);
}

// The order of a bubble sort that swaps only on a strictly greater priority is the stable
// ascending order, which an insertion sort gives too: each warning moves in front of the earlier
// ones with a greater priority. It is taken out of the owning list without being deleted and
// inserted into the slot its removal freed, so the list never grows and nothing allocates.
void CWarningsManager::sortWarnings()
{
    for (unsigned int i = 1; i < m_aryWarning.getCount(); ++i) {
        CData_Cluster_Warning* warning = m_aryWarning.getItem(i);
        unsigned int at = i;
        while (at > 0 && m_aryWarning.getItem(at - 1)->m_uiPriority > warning->m_uiPriority) {
            --at;
        }
        if (at != i) {
            m_aryWarning.popItem(warning);
            m_aryWarning.insertItem(at, warning);
        }
    }
}

void CWarningsManager::unInitialize()
{
    CClusterManager::unInitialize();
    m_aryWarning.clear();
    m_uiActiveWarningID = 0;
}

} // namespace Tavrel
