// The cluster records with behaviour of their own: the tyre record's copy and the total info.
#include "features/control/cluster/ClusterRecords.h"

namespace Tavrel {

namespace {

// An array that cannot grow on the way is left empty, not short.
template <class T>
void copyElements(Array2<T>& to, const Array2<T>& from)
{
    to.clear();
    for (unsigned int i = 0; i < from.getCount(); ++i) {
        if (!to.addItem(from.getItem(i))) {
            to.clear();
            return;
        }
    }
}

} // namespace

CData_Cluster_TireInfo& CData_Cluster_TireInfo::operator=(const CData_Cluster_TireInfo& other)
{
    if (this == &other) {
        return *this;
    }
    copyElements(m_aryPressure, other.m_aryPressure);
    copyElements(m_arySecond, other.m_arySecond);
    copyElements(m_aryStatus, other.m_aryStatus);
    return *this;
}

CData_Sig_Cluster_totalInfo::CData_Sig_Cluster_totalInfo()
    : m_pState(NULL), m_pTheme(NULL), m_pIVIMode(NULL), m_pSettingChange(NULL), m_pSpeedometer(NULL),
      m_pTachometer(NULL), m_pFuelMeter(NULL), m_pCoolantMeter(NULL), m_aryTelltale(true), m_aryWarning(true),
      m_pTemperatureInfo(NULL), m_pCompassHeadingInfo(NULL), m_pTireInfo(NULL), m_pDoorInfo(NULL), m_pFuelInfo(NULL),
      m_pSpeedInfo(NULL), m_pTripInfo(NULL), m_pMaintenanceInfo(NULL)
{
}

CData_Sig_Cluster_totalInfo::~CData_Sig_Cluster_totalInfo()
{
    delete m_pState;
    delete m_pTheme;
    delete m_pIVIMode;
    delete m_pSettingChange;
    delete m_pSpeedometer;
    delete m_pTachometer;
    delete m_pFuelMeter;
    delete m_pCoolantMeter;
    delete m_pTemperatureInfo;
    delete m_pCompassHeadingInfo;
    delete m_pTireInfo;
    delete m_pDoorInfo;
    delete m_pFuelInfo;
    delete m_pSpeedInfo;
    delete m_pTripInfo;
    delete m_pMaintenanceInfo;
}

} // namespace Tavrel
